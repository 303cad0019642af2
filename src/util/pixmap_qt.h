#pragma once

#include <QPainter>
#include <QPixmap>

namespace tintora {

// Artwork drawn in code: a transparent square pixmap of `size` pixels, antialiased, handed to
// paint(painter, size) to draw on.
template <class Paint>
QPixmap paintedPixmap(int size, Paint paint) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter, static_cast<qreal>(size));
  return pixmap;
}

}  // namespace tintora
