#pragma once

#include <QImage>
#include <QPointF>
#include <string>

#include "hostapp/map_layer.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_projection.h"
#include "support/build_paths.h"

namespace tintora::testing {

inline const std::string kMapData = TINTORA_MAP_TEST_DATA;

// The fixture layer as tintora-host map reads it: keyed by name, valued by rate, projected.
inline MapLayer fixtureLayer() {
  MapLayer layer = readLayer({kMapData + "/shapes.geojson", "name", "rate"});
  projectLayer(layer);
  return layer;
}

// A point well inside the object's first ring (a quarter across its bounds, clear of holes in the
// middle), in map units with y down as the picture has them.
inline QPointF insidePoint(const MapObject& object) {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const MapPoint& p : object.rings.front()) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, -p.y), maxY = std::max(maxY, -p.y);
  }
  return {minX + (maxX - minX) / 4, minY + (maxY - minY) / 4};
}

inline int32_t hostColourAt(const QImage& image, const QPointF& point) {
  return int32_t(image.pixel(point.toPoint()) & 0xFFFFFF);
}

}  // namespace tintora::testing
