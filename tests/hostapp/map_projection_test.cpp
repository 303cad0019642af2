#include "hostapp/map_projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/build_paths.h"

namespace tintora {

namespace {

const std::string kData = TINTORA_MAP_TEST_DATA;

MapObject square(double lon, double lat, double size = 1) {
  MapObject object;
  object.rings = {{{lon, lat}, {lon + size, lat}, {lon + size, lat + size}, {lon, lat + size}, {lon, lat}}};
  return object;
}

double area(const MapObject& object) {
  double twice = 0;
  for (const MapRing& ring : object.rings)
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return std::abs(twice) / 2;
}

// The area of a cell of one degree on the WGS 84 ellipsoid from `lat` north, in square metres.
double ellipsoidCell(double lat) {
  constexpr double kA = 6378137, kF = 1 / 298.257223563, kE2 = kF * (2 - kF), kDegree = std::numbers::pi / 180;
  const double e = std::sqrt(kE2);
  auto q = [&](double degrees) {
    const double s = std::sin(degrees * kDegree);
    return s / (1 - kE2 * s * s) + std::log((1 + e * s) / (1 - e * s)) / (2 * e);
  };
  return kA * kA * (1 - kE2) / 2 * kDegree * (q(lat + 1) - q(lat));
}

struct Box {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};
Box boxOf(const std::vector<MapRing>& rings) {
  Box box;
  for (const MapRing& ring : rings)
    for (const MapPoint& p : ring)
      box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
  return box;
}

Box boxOf(const MapObject& object) {
  return boxOf(object.rings);
}

}  // namespace

// Equal areas: a degree cell near the pole is as much smaller than one at the equator as on the globe.
TEST(MapProjection, AGeographicLayerKeepsAreas) {
  MapLayer layer;
  layer.geographic = true;
  layer.objects = {square(10, 0), square(10, 60), MapObject{}};
  projectLayer(layer);
  EXPECT_FALSE(layer.geographic);
  EXPECT_EQ(layer.projection, "Lambert azimuthal equal-area centred on 10.5, 30.5");
  EXPECT_NEAR(area(layer.objects[1]) / area(layer.objects[0]), ellipsoidCell(60) / ellipsoidCell(0), 0.0005);
  EXPECT_NEAR(area(layer.objects[0]) / ellipsoidCell(0), 1, 0.001);
  EXPECT_FALSE(layer.objects[2].hasShape());
}

TEST(MapProjection, ALayerAcrossTheAntimeridianIsCentredOnIt) {
  MapLayer layer;
  layer.geographic = true;
  layer.objects = {square(178, -18), square(-179.5, -17)};
  projectLayer(layer);
  EXPECT_EQ(layer.projection, "Lambert azimuthal equal-area centred on 179.75, -17");
  EXPECT_NEAR(area(layer.objects[1]) / ellipsoidCell(-17), 1, 0.001);
}

// A world layer: Equal Earth on the meridian that cuts nothing; a band round the pole with vertices only
// at -180 and 180 keeps its area (its long edges were densified, not drawn as chords).
TEST(MapProjection, AWorldLayerGoesIntoEqualEarth) {
  MapLayer layer;
  layer.geographic = true;
  layer.objects = {square(-170, 0), square(-60, 10), square(10, 0), square(100, 40), square(170, -20)};
  MapObject band;
  band.rings = {{{-180, 85}, {180, 85}, {180, 90}, {-180, 90}, {-180, 85}}};
  layer.objects.push_back(band);
  projectLayer(layer);
  EXPECT_EQ(layer.projection, "Equal Earth centred on 0°");
  double bandArea = 0;
  for (int lat = 85; lat < 90; ++lat) bandArea += 360 * ellipsoidCell(lat);
  EXPECT_NEAR(area(layer.objects[5]) / bandArea, 1, 0.005);
  EXPECT_NEAR(area(layer.objects[2]) / ellipsoidCell(0), 1, 0.001);
  EXPECT_LT(boxOf(layer.objects[0]).maxX, 0);
  EXPECT_GT(boxOf(layer.objects[4]).minX, 0);
}

// Any definition PROJ reads; an object across the meridian opposite its centre is split there, one
// piece at each edge of the map, none smeared across it.
TEST(MapProjection, AProjectionAsAskedSplitsAtItsCut) {
  MapLayer layer;
  layer.geographic = true;
  layer.objects = {square(5, 0, 10), square(-170, 0)};
  projectLayer(layer, "+proj=eqearth +lon_0=-170");
  EXPECT_EQ(layer.projection, "+proj=eqearth +lon_0=-170");
  ASSERT_EQ(layer.objects[0].rings.size(), 2u);
  const Box west = boxOf({layer.objects[0].rings[0]});
  const Box east = boxOf({layer.objects[0].rings[1]});
  EXPECT_TRUE((west.maxX < -1.6e7 && east.minX > 1.6e7) || (east.maxX < -1.6e7 && west.minX > 1.6e7))
      << west.minX << " " << west.maxX << " / " << east.minX << " " << east.maxX;
  EXPECT_NEAR(boxOf(layer.objects[1]).minX, 0, 1);

  // A line across the cut ends at both edges; a point beyond 180 comes back inside.
  MapLayer open;
  open.geographic = true;
  MapObject line, point;
  line.shape = MapObject::Shape::Line;
  line.rings = {{{0, 10}, {20, 10}, {30, 12}}};  // crosses the cut at 10 (lon_0 -170)
  point.shape = MapObject::Shape::Point;
  point.rings = {{{195, 5}}};
  open.objects = {line, point};
  projectLayer(open, "+proj=eqearth +lon_0=-170");
  ASSERT_EQ(open.objects[0].rings.size(), 2u);
  EXPECT_EQ(open.objects[0].rings[0].size(), 11u);  // 0 to the cut, densified by the degree
  EXPECT_GT(open.objects[0].rings[0].back().x, 1.6e7);
  EXPECT_LT(open.objects[0].rings[1].front().x, -1.6e7);
  EXPECT_EQ(open.objects[0].rings[1].size(), 21u);  // the cut to 20 to 30
  ASSERT_EQ(open.objects[1].rings.size(), 1u);
  EXPECT_LT(std::abs(open.objects[1].rings[0][0].x), 1.6e7);

  MapLayer planar = readLayer({kData + "/shapes_3035.shp", "name", "rate"});
  const double x = planar.objects[0].rings[0][0].x;
  projectLayer(planar, "EPSG:3035");
  EXPECT_EQ(planar.projection, "EPSG:3035 (ETRS89-extended / LAEA Europe)");
  EXPECT_NEAR(planar.objects[0].rings[0][0].x, x, 0.01);
  try {
    projectLayer(planar, "+proj=nowhere");
    ADD_FAILURE() << "projected";
  } catch (const LayerError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("PROJ does not know the projection +proj=nowhere: ")) << e.what();
  }
}

TEST(MapProjection, APlanarLayerStaysAsItIs) {
  MapLayer layer;
  layer.objects = {square(500000, 4000000, 1000)};
  projectLayer(layer);
  EXPECT_DOUBLE_EQ(layer.objects[0].rings[0][2].x, 501000);
  EXPECT_EQ(layer.projection, "");
}

// Alaska and Hawaii along the bottom from the left, Alaska at 0.35 of its size, Puerto Rico at the
// bottom right; the conterminous states stay equal-area.
TEST(MapProjection, TheUnitedStatesGetInsets) {
  MapLayer layer;
  layer.geographic = true;
  layer.objects = {square(-99, 38),    square(-81, 26),        square(-69, 45),  square(-150, 61),
                   square(-156, 19.5), square(-66.5, 18, 0.5), square(-121, 47), square(-100, 31)};
  projectLayer(layer);
  EXPECT_EQ(layer.projection, "Albers equal-area, insets: Alaska, Hawaii, Puerto Rico and the Virgin Islands");
  const Box florida = boxOf(layer.objects[1]), maine = boxOf(layer.objects[2]);
  const Box alaska = boxOf(layer.objects[3]), hawaii = boxOf(layer.objects[4]), puertoRico = boxOf(layer.objects[5]);
  const double left = boxOf(layer.objects[6]).minX;
  const double bottom = florida.minY, right = maine.maxX;
  EXPECT_NEAR(alaska.minX, left, 1);
  EXPECT_NEAR(alaska.minY, bottom, 1);
  EXPECT_NEAR(hawaii.minY, bottom, 1);
  EXPECT_GT(hawaii.minX, alaska.maxX);
  EXPECT_NEAR(puertoRico.maxX, right, 1);
  EXPECT_NEAR(puertoRico.minY, bottom, 1);
  EXPECT_NEAR(area(layer.objects[0]) / ellipsoidCell(38), 1, 0.001);
  EXPECT_NEAR(area(layer.objects[3]) / (ellipsoidCell(61) * 0.35 * 0.35), 1, 0.001);
  EXPECT_NEAR(area(layer.objects[4]) / ellipsoidCell(19.5), 1, 0.001);
}

TEST(MapProjection, TheBundledCountiesAreTheUnitedStates) {
  MapLayer layer = readLayer({kData + "/../../../data/us-unemployment/us-10m.json:counties", "id", ""});
  projectLayer(layer);
  EXPECT_EQ(layer.projection, "Albers equal-area, insets: Alaska, Hawaii, Puerto Rico and the Virgin Islands");
}

}  // namespace tintora
