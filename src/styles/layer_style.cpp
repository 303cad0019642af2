/*
 * Chooses the style format from a path's ending and passes the classes to the QGIS or SLD writer.
 */
#include "styles/layer_style.h"

#include "styles/qgis_layer_style.h"
#include "styles/sld_style.h"
#include "util/misc_files.h"

namespace tintora {

namespace {
// Only capitals A to Z in `text` are folded, so `end` must be given in lower case: "map.QML" ends
// with ".qml". The length test comes first because the index below would wrap round for a shorter
// text.
bool endsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t k = 0; k < end.size(); ++k) {
    const char c = text[text.size() - end.size() + k];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[k]) return false;
  }
  return true;
}
}  // namespace

std::optional<StyleFormat> styleFormatFromPath(std::string_view path) {
  if (endsWith(path, ".qml")) return StyleFormat::Qml;
  if (endsWith(path, ".sld")) return StyleFormat::Sld;
  return std::nullopt;
}

std::string layerStyleText(StyleFormat format, const StyleClasses& classes, const std::string& field,
                           const std::string& name) {
  return format == StyleFormat::Qml ? qgisLayerStyle(classes, field) : sldStyle(classes, field, name);
}

void writeLayerStyle(const std::string& path, StyleFormat format, const StyleClasses& classes,
                     const std::string& field, const std::string& name) {
  // The text is complete before replaceFile is called, so an exception while building it leaves
  // the file untouched.
  replaceFile(path, layerStyleText(format, classes, field, name));
}

}  // namespace tintora
