#include "editor/distribution_picture_qt.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace tintora {

namespace {

// The line through ascending points, kept to the first, lowest, highest and last point of each device
// column in their order: a one-pixel line drawn through those lights the pixels the whole line does
// (M4 aggregation), so 32767 points cost a few per column. Points that step back leave it whole.
QPolygonF columnLine(const std::vector<QPointF>& at, qreal ratio) {
  QPolygonF line;
  for (std::size_t i = 1; i < at.size(); ++i)
    if (at[i].x() < at[i - 1].x() || std::isnan(at[i].x())) return QPolygonF(at.begin(), at.end());
  line.reserve(static_cast<qsizetype>(std::min<std::size_t>(at.size(), 4096)));
  std::size_t first = 0;
  double column = std::floor(at[0].x() * ratio);
  while (first < at.size()) {
    std::size_t end = first + 1, low = first, high = first;
    double next = column;
    for (; end < at.size(); ++end) {
      next = std::floor(at[end].x() * ratio);
      if (next != column) break;
      if (at[end].y() < at[low].y()) low = end;
      if (at[end].y() > at[high].y()) high = end;
    }
    std::size_t kept[] = {first, low, high, end - 1};
    std::sort(std::begin(kept), std::end(kept));
    for (std::size_t k = 0; k < 4; ++k)
      if (k == 0 || kept[k] != kept[k - 1]) line.append(at[kept[k]]);
    first = end;
    column = next;
  }
  return line;
}

}  // namespace

QPixmap distributionPicture(const std::vector<DataRange::Point>& points, const GraphLayout& layout, QSize size,
                            qreal ratio, const QColor& background) {
  const QSize device = (QSizeF(size) * ratio).toSize();
  std::vector<QPointF> at;
  at.reserve(points.size());
  for (const DataRange::Point& point : points) at.emplace_back(layout.pixelX(point.value), layout.pixelY(point.count));
  QImage picture(device, QImage::Format_RGB32);
  picture.fill(background);
  {
    QPainter p(&picture);
    p.scale(ratio, ratio);
    p.setPen(QPen(Qt::white, 1));
    if (at.size() > 1) p.drawPolyline(columnLine(at, ratio));
  }
  // The 2 x 2 dots, set in the picture's pixels as an aliased fill lights them: the box's edges in
  // device pixels rounded half away from zero, the far ones excluded. (Truncating v + 0.5 rounds the
  // same wherever the edge lands inside the picture.)
  const QRgb black = qRgb(0, 0, 0);
  const auto rounded = [](double v) { return static_cast<long>(v + 0.5); };
  for (const QPointF& point : at) {
    const double x0 = (point.x() - 1) * ratio, x1 = (point.x() + 1) * ratio;
    const double y0 = (point.y() - 1) * ratio, y1 = (point.y() + 1) * ratio;
    if (!(x0 > -1e9 && x1 < 1e9 && y0 > -1e9 && y1 < 1e9)) continue;
    const long left = std::max(0L, rounded(x0)), right = std::min<long>(device.width(), rounded(x1));
    const long top = std::max(0L, rounded(y0)), bottom = std::min<long>(device.height(), rounded(y1));
    for (long y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(static_cast<int>(y)));
      for (long x = left; x < right; ++x) row[x] = black;
    }
  }
  picture.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(std::move(picture));
}

}  // namespace tintora
