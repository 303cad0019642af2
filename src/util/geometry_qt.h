#pragma once

#include <QRect>
#include <QSize>
#include <cmath>

namespace tintora {

// Window geometry is designed in twips: 15 twips to a pixel at 96 dpi (Qt scales for high dpi).
inline int twips(int value) { return static_cast<int>(std::lround(value / 15.0)); }
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twips(left), twips(top), twips(width), twips(height));
}
inline QSize twipsSize(int width, int height) { return QSize(twips(width), twips(height)); }

}  // namespace tintora
