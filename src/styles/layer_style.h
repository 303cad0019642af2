#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "styles/style_classes.h"

namespace tintora {

// The layer styles written from classes: a QGIS layer style (.qml) and an OGC SLD 1.0 (.sld).
enum class StyleFormat { Qml, Sld };

// The format a file name stands for, by its extension (case ignored); none for any other name.
std::optional<StyleFormat> styleFormatFromPath(std::string_view path);

// The style's text in `format`; `name` names the layer of an SLD.
std::string layerStyleText(StyleFormat format, const StyleClasses& classes, const std::string& field,
                           const std::string& name);

// Writes the style whole (the old file is replaced only once the new one is complete). Throws
// RuntimeError as replaceFile does.
void writeLayerStyle(const std::string& path, StyleFormat format, const StyleClasses& classes,
                     const std::string& field, const std::string& name);

}  // namespace tintora
