#include "styles/layer_style.h"

#include "styles/qgis_layer_style.h"
#include "styles/sld_style.h"
#include "util/misc_files.h"
#include "util/runtime_error.h"
#include "util/xml_text.h"

namespace tintora {

namespace {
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

void requireUtf8FieldName(const std::string& field) {
  for (std::size_t at = 0; at < field.size();) {
    const std::size_t length = utf8SequenceAt(field, at);
    if (length == 0)
      throw DescribedError("the field \"" + xmlEscaped(field) +
                           "\" is not UTF-8 text, in which a layer style must name it");
    at += length;
  }
}

std::string layerStyleText(StyleFormat format, const StyleClasses& classes, const std::string& field,
                           const std::string& name) {
  requireUtf8FieldName(field);
  return format == StyleFormat::Qml ? qgisLayerStyle(classes, field) : sldStyle(classes, field, name);
}

void writeLayerStyle(const std::string& path, StyleFormat format, const StyleClasses& classes,
                     const std::string& field, const std::string& name) {
  replaceFile(path, layerStyleText(format, classes, field, name));
}

}  // namespace tintora
