#pragma once

#include <string>

#include "legend/legend_drawing.h"

namespace tintora {

// The drawing as the bytes of a PNG picture at one device pixel a pixel, as the editor's Save
// legend… writes it. A program without a Qt application gets one on Qt's offscreen platform for the
// fonts. Empty when the picture could not be made.
std::string legendPng(const LegendDrawing& drawing);

}  // namespace tintora
