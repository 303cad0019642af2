#pragma once

#include <QImage>

#include "legend/legend_drawing.h"

namespace tintora {

// The drawing painted as a picture, white behind it, at `devicePixelRatio` device pixels a pixel.
QImage legendImage(const LegendDrawing& drawing, qreal devicePixelRatio);

}  // namespace tintora
