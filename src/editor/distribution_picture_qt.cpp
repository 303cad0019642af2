#include "editor/distribution_picture_qt.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <thread>

namespace tintora {

namespace {

// Below this many points a band costs more to start than it saves.
constexpr std::size_t kPointsPerBand = 4096;
constexpr int kMostBands = 8;

void drawLines(QPainter& p, const std::vector<QPointF>& at, std::size_t first, std::size_t last) {
  p.setPen(QPen(Qt::white, 1));
  for (std::size_t i = first; i < last && i + 1 < at.size(); ++i) p.drawLine(at[i], at[i + 1]);
}

void drawDots(QPainter& p, const std::vector<QPointF>& at, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i < last; ++i) p.fillRect(QRectF(at[i] - QPointF(1, 1), QSizeF(2, 2)), Qt::black);
}

int bandsFor(std::size_t points) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(static_cast<int>(points / kPointsPerBand), 1, std::min(cores, kMostBands));
}

}  // namespace

QPixmap distributionPicture(const std::vector<DataRange::Point>& points, const GraphLayout& layout, QSize size,
                            qreal ratio, const QColor& background, int bands) {
  const QSize device = (QSizeF(size) * ratio).toSize();
  if (bands == 0) bands = bandsFor(points.size());
  // Each point is a line's end twice and a dot once: placed once.
  std::vector<QPointF> at;
  at.reserve(points.size());
  for (const DataRange::Point& point : points) at.emplace_back(layout.pixelX(point.value), layout.pixelY(point.count));
  if (bands <= 1) {
    QPixmap picture(device);
    picture.setDevicePixelRatio(ratio);
    picture.fill(background);
    QPainter p(&picture);
    drawLines(p, at, 0, at.size());
    drawDots(p, at, 0, at.size());
    return picture;
  }

  // Line i joins point i to point i + 1 and belongs to the band of point i.
  std::vector<QImage> lines(static_cast<std::size_t>(bands)), dots(static_cast<std::size_t>(bands));
  auto drawBand = [&](int band) {
    const std::size_t first = points.size() * static_cast<std::size_t>(band) / static_cast<std::size_t>(bands);
    const std::size_t last = points.size() * static_cast<std::size_t>(band + 1) / static_cast<std::size_t>(bands);
    const auto b = static_cast<std::size_t>(band);
    for (QImage* layer : {&lines[b], &dots[b]}) {
      *layer = QImage(device, QImage::Format_ARGB32_Premultiplied);
      layer->setDevicePixelRatio(ratio);
      layer->fill(Qt::transparent);
    }
    QPainter linePainter(&lines[b]);
    drawLines(linePainter, at, first, last);
    QPainter dotPainter(&dots[b]);
    drawDots(dotPainter, at, first, last);
  };
  std::vector<std::thread> workers;
  for (int band = 1; band < bands; ++band) workers.emplace_back(drawBand, band);
  drawBand(0);
  for (std::thread& worker : workers) worker.join();

  // Laid over in device pixels, one to one.
  QImage picture(device, QImage::Format_RGB32);
  picture.fill(background);
  {
    QPainter p(&picture);
    for (std::vector<QImage>* layers : {&lines, &dots})
      for (QImage& layer : *layers) {
        layer.setDevicePixelRatio(1);
        p.drawImage(0, 0, layer);
      }
  }
  picture.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(std::move(picture));
}

}  // namespace tintora
