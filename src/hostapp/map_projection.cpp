#include "hostapp/map_projection.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace tintora {

namespace {

enum Region { kMainland, kAlaska, kHawaii, kPuertoRico, kRegionCount };

constexpr const char* kRegionProjections[kRegionCount] = {
    "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=55 +lat_2=65 +lat_0=50 +lon_0=-154 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=8 +lat_2=18 +lat_0=3 +lon_0=-157 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=17 +lat_2=19 +lat_0=18 +lon_0=-66.5 +datum=WGS84 +units=m +no_defs",
};
// Alaska at its true size would be a third of the map.
constexpr double kAlaskaScale = 0.35;
constexpr double kInsetGap = 0.02;  // of the mainland's width

struct Box {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
  void add(const MapPoint& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  bool empty() const { return !(minX <= maxX); }
};

Region regionOf(const MapObject& object) {
  const MapPoint p = object.rings.front().front();
  const double lon = p.x > 180 ? p.x - 360 : p.x;
  if (p.y > 50 && (lon < -129 || lon > 170)) return kAlaska;
  if (p.y > 15 && p.y < 25 && lon > -162 && lon < -153) return kHawaii;
  if (p.y > 17 && p.y < 19 && lon > -68 && lon < -64.5) return kPuertoRico;  // with the Virgin Islands
  return kMainland;
}

bool inMainland(const MapObject& object) {
  const MapPoint p = object.rings.front().front();
  return p.x > -125.5 && p.x < -66 && p.y > 24 && p.y < 50;
}

bool looksLikeTheUnitedStates(const MapLayer& layer) {
  int shaped = 0, mainland = 0, insets = 0;
  for (const MapObject& object : layer.objects) {
    if (!object.hasShape()) continue;
    ++shaped;
    if (inMainland(object)) ++mainland;
    if (regionOf(object) != kMainland) ++insets;
  }
  // A few objects elsewhere (other territories) still leave it a map of the states.
  return shaped > 0 && insets > 0 && mainland * 2 > shaped && (mainland + insets) * 100 >= shaped * 98;
}

std::unique_ptr<OGRCoordinateTransformation> transformationTo(const std::string& proj) {
  OGRSpatialReference wgs84, target;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  target.importFromProj4(proj.c_str());
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> transformation(OGRCreateCoordinateTransformation(&wgs84, &target));
  if (!transformation) throw LayerError("PROJ cannot make the projection " + proj);
  return transformation;
}

void transform(OGRCoordinateTransformation& transformation, MapObject& object) {
  std::vector<double> x, y;
  std::vector<int> ok;
  for (MapRing& ring : object.rings) {
    x.resize(ring.size());
    y.resize(ring.size());
    ok.assign(ring.size(), 0);
    for (std::size_t i = 0; i < ring.size(); ++i) x[i] = ring[i].x, y[i] = ring[i].y;
    transformation.Transform(ring.size(), x.data(), y.data(), nullptr, ok.data());
    MapRing out;
    out.reserve(ring.size());
    // A point PROJ cannot project (beyond the projection's horizon) is left out of the ring.
    for (std::size_t i = 0; i < ring.size(); ++i)
      if (ok[i] && std::isfinite(x[i]) && std::isfinite(y[i])) out.push_back({x[i], y[i]});
    ring = std::move(out);
  }
  std::erase_if(object.rings, [](const MapRing& ring) { return ring.size() < 3; });
}

void projectTheUnitedStates(MapLayer& layer) {
  std::array<std::unique_ptr<OGRCoordinateTransformation>, kRegionCount> transformations;
  std::array<Box, kRegionCount> boxes;
  std::vector<Region> regions(layer.objects.size(), kMainland);
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    MapObject& object = layer.objects[i];
    if (!object.hasShape()) continue;
    regions[i] = regionOf(object);
    auto& transformation = transformations[regions[i]];
    if (!transformation) transformation = transformationTo(kRegionProjections[regions[i]]);
    transform(*transformation, object);
    for (const MapRing& ring : object.rings)
      for (const MapPoint& p : ring) boxes[regions[i]].add(p);
  }
  // Alaska and Hawaii sit side by side along the mainland's bottom from its left edge, Puerto Rico at
  // its bottom right.
  const Box& mainland = boxes[kMainland];
  const double gap = kInsetGap * (mainland.maxX - mainland.minX);
  double left = mainland.minX;
  std::array<double, kRegionCount> scale{1, kAlaskaScale, 1, 1};
  std::array<MapPoint, kRegionCount> shift{};
  for (Region region : {kAlaska, kHawaii}) {
    const Box& box = boxes[region];
    if (box.empty()) continue;
    shift[region] = {left - box.minX * scale[region], mainland.minY - box.minY * scale[region]};
    left += (box.maxX - box.minX) * scale[region] + gap;
  }
  if (const Box& box = boxes[kPuertoRico]; !box.empty())
    shift[kPuertoRico] = {mainland.maxX - box.maxX, mainland.minY - box.minY};
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    if (regions[i] == kMainland) continue;
    for (MapRing& ring : layer.objects[i].rings)
      for (MapPoint& p : ring)
        p = {p.x * scale[regions[i]] + shift[regions[i]].x, p.y * scale[regions[i]] + shift[regions[i]].y};
  }
  std::string insets;
  const char* names[kRegionCount] = {"", "Alaska", "Hawaii", "Puerto Rico and the Virgin Islands"};
  for (Region region : {kAlaska, kHawaii, kPuertoRico})
    if (!boxes[region].empty()) insets += std::string(insets.empty() ? "" : ", ") + names[region];
  layer.projection = "Albers equal-area, insets: " + insets;
}

void projectAroundTheCentre(MapLayer& layer) {
  Box box;
  for (const MapObject& object : layer.objects)
    for (const MapRing& ring : object.rings)
      for (const MapPoint& p : ring) box.add(p);
  if (box.empty()) {
    layer.projection = "none (no shapes)";
    return;
  }
  double lon = (box.minX + box.maxX) / 2;
  const double lat = (box.minY + box.maxY) / 2;
  if (box.maxX - box.minX > 180) {
    // A layer across the antimeridian (Fiji, the Bering Sea) is narrower seen from the other side.
    Box shifted;
    for (const MapObject& object : layer.objects)
      for (const MapRing& ring : object.rings)
        for (const MapPoint& p : ring) shifted.add({p.x < 0 ? p.x + 360 : p.x, p.y});
    if (shifted.maxX - shifted.minX < box.maxX - box.minX) {
      lon = (shifted.minX + shifted.maxX) / 2;
      if (lon > 180) lon -= 360;
    }
  }
  std::ostringstream proj;
  proj.imbue(std::locale::classic());
  proj << "+proj=laea +lat_0=" << lat << " +lon_0=" << lon << " +datum=WGS84 +units=m +no_defs";
  auto transformation = transformationTo(proj.str());
  for (MapObject& object : layer.objects)
    if (object.hasShape()) transform(*transformation, object);
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << "Lambert azimuthal equal-area centred on " << lon << ", " << lat;
  layer.projection = text.str();
}

}  // namespace

void projectLayer(MapLayer& layer) {
  if (!layer.geographic) return;
  if (looksLikeTheUnitedStates(layer))
    projectTheUnitedStates(layer);
  else
    projectAroundTheCentre(layer);
  layer.geographic = false;
}

}  // namespace tintora
