#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "hostapp/map_layer.h"
#include "hostapp/map_legend.h"

class QPainter;

namespace tintora {

// The drawing of a projected layer: one path per object, the colours received for them and the
// legend built from those colours. Shared by the map window and the PNG renderer, so both draw the
// same. The layer must outlive the picture.
class MapPicture {
 public:
  explicit MapPicture(const MapLayer& layer);

  // Colours per object (readColours); the legend follows them.
  void setColours(std::vector<int32_t> colours);
  const std::vector<int32_t>& colours() const { return colours_; }
  const MapLegend& legend() const { return legend_; }
  const MapLayer& layer() const { return layer_; }

  // The map's bounds in map units with y down, as the paths are.
  QRectF bounds() const { return bounds_; }
  // Maps the bounds into `target`, centred, keeping the aspect ratio.
  QTransform fit(const QRectF& target) const;

  // The map drawn with `mapToDevice`; thin outlines at any scale.
  void paintMap(QPainter& painter, const QTransform& mapToDevice) const;
  // The legend in the strip `area` (legendHeight() tall).
  void paintLegend(QPainter& painter, const QRectF& area) const;
  static constexpr double legendHeight() { return 56; }

  // The object under a point in map units, or -1.
  int objectAt(const QPointF& mapPoint) const;
  // Key, value and colour of an object, for its tooltip.
  QString describe(int object) const;

  // The whole picture (map above, legend below) as an image of `size` logical pixels.
  QImage render(const QSize& size, qreal devicePixelRatio = 1) const;
  // Where render puts the map in such an image.
  QTransform renderTransform(const QSize& size) const;

 private:
  const MapLayer& layer_;
  std::vector<QPainterPath> paths_;
  std::vector<QRectF> pathBounds_;
  std::vector<int32_t> colours_;
  MapLegend legend_;
  QRectF bounds_;
  int withoutValue_ = 0;
};

// The size of the pictures that tintora-host map --png writes.
inline constexpr QSize kMapPictureSize(960, 640);

// A host colour (red * 65536 + green * 256 + blue) as a Qt colour.
QColor hostColour(int32_t colour);

}  // namespace tintora
