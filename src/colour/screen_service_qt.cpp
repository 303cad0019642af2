/*
 * Answers pointer, pixel and size queries from Qt's primary screen. Single pixels go through
 * grabArea(), which first makes one empty entry per requested pixel and fills only those the grab
 * covers, so every early return still has the requested number of entries.
 */
#include "colour/screen_service_qt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "lut/channels_qt.h"

namespace tintora {

std::optional<ScreenPoint> QtScreenService::cursorPosition() {
  if (!QGuiApplication::primaryScreen()) return std::nullopt;
  const QPoint at = QCursor::pos();
  return ScreenPoint{at.x(), at.y()};
}

std::optional<int32_t> QtScreenService::pixelAt(ScreenPoint point) {
  // A 1 x 1 request has one entry even when the grab fails, so front() is valid.
  return grabArea(point, 1, 1).front();
}

std::vector<std::optional<int32_t>> QtScreenService::grabArea(ScreenPoint topLeft, int width, int height) {
  std::vector<std::optional<int32_t>> pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)));
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || pixels.empty()) return pixels;
  // Grab only what lies on the screen; the rest stays unreadable.
  const QRect wanted(topLeft.x, topLeft.y, width, height);
  const QRect area = wanted.intersected(screen->geometry());
  if (area.isEmpty()) return pixels;
  // grabWindow counts from the screen's own corner: on a screen starting at x = 100, x = 130
  // becomes 30.
  const QPoint origin = area.topLeft() - screen->geometry().topLeft();
  const QImage image = screen->grabWindow(0, origin.x(), origin.y(), area.width(), area.height()).toImage();
  if (image.isNull()) return pixels;
  // On a scaled screen the grab holds device pixels: take the one at each logical pixel's corner.
  const double scaleX = double(image.width()) / area.width();
  const double scaleY = double(image.height()) / area.height();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(int((x - area.left()) * scaleX), int((y - area.top()) * scaleY));
      // Indexed from the requested corner, not the clipped one: with topLeft (-2, 0) and width 5,
      // pixel (0, 0) goes to entry 2.
      pixels[std::size_t(y - topLeft.y) * width + (x - topLeft.x)] = colorRefOf(c);
    }
  return pixels;
}

std::optional<ScreenSize> QtScreenService::screenSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  const QRect geometry = screen->geometry();
  return ScreenSize{geometry.x() + geometry.width(), geometry.y() + geometry.height()};
}

}  // namespace tintora
