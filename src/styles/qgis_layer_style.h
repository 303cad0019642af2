#pragma once

#include <string>

#include "styles/style_classes.h"

namespace tintora {

// A QGIS layer style (.qml): a graduated renderer on `field`, one range per class with its label and a
// fill symbol in its colour. QGIS takes both bounds of a range and the first range that holds a value,
// so a range ends on the last double below the next class.
std::string qgisLayerStyle(const StyleClasses& classes, const std::string& field);

// The parts a renderer of another kind shares: a fill symbol `name` in `colour` (red * 65536 +
// green * 256 + blue) as a <symbols> entry holds it, and the document around a renderer.
std::string qgisFillSymbol(const std::string& name, int32_t colour);
std::string qgisStyleDocument(const std::string& renderer);

}  // namespace tintora
