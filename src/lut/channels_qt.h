#pragma once

#include <QColor>
#include <cstdint>

#include "lut/channels.h"

namespace tintora {

// A COLORREF as Qt's colour and back; bits above the colour are not shown.
inline QColor qColorOf(int32_t color) {
  return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}
inline int32_t colorRefOf(const QColor& color) {
  return composeColor(color.red(), color.green(), color.blue());
}

}  // namespace tintora
