/*
 * Paints a legend drawing into a QImage in the order boxes, lines, texts, with the same half-pixel
 * offsets as the SVG so that both outputs match.
 */
#include "legend/legend_image_qt.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "lut/channels_qt.h"
#include "util/bridge_qt.h"

namespace tintora {

QImage legendImage(const LegendDrawing& drawing, qreal devicePixelRatio) {
  // The buffer is sized in device pixels; setting the ratio on it lets the painting below keep the
  // drawing's own coordinates.
  QImage image(QSize(int(drawing.width), int(drawing.height)) * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x30, 0x30, 0x30);
  for (const LegendDrawing::Box& box : drawing.boxes) {
    const QRectF rect(box.x, box.y, box.width, box.height);
    if (box.fill >= 0) {
      // Smoothing is off for fills, so the bar's one-pixel rows meet without blended seams at a
      // fractional ratio.
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.fillRect(rect, qColorOf(box.fill));
      painter.setRenderHint(QPainter::Antialiasing);
    }
    if (box.outline) {
      painter.setPen(QPen(ink, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
  }
  painter.setPen(QPen(ink, 1));
  for (const LegendDrawing::Line& line : drawing.lines)
    painter.drawLine(QPointF(line.x1, std::floor(line.y1) + 0.5), QPointF(line.x2, std::floor(line.y2) + 0.5));
  QFont font("Sans Serif");
  // Sized in pixels, not points, because the layout's baselines are in pixels.
  font.setPixelSize(int(drawing.fontSize));
  painter.setFont(font);
  QFont bold = font;
  bold.setBold(true);
  for (const LegendDrawing::Text& text : drawing.texts) {
    painter.setFont(text.bold ? bold : font);
    painter.drawText(QPointF(text.x, text.baseline), qText(text.text));
  }
  return image;
}

}  // namespace tintora
