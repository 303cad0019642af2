#include "hostapp/map_bivariate.h"

#include <gtest/gtest.h>

#include "hostapp/map_exchange.h"
#include "classes/class_colours.h"
#include "lut/channels.h"
#include "lut/colour_difference.h"
#include "support/build_paths.h"

namespace tintora {
namespace {

const std::string kData = std::string(testing::kMapTestDataDir);

// The fixture's rate (1.5, 2.5, 3, "n/a", 2.5, 4, none) against its count (3 to 9), equal thirds of
// each: x bounds 2.33 and 3.17, y bounds 4.67 and 6.33.
struct Fixture {
  MapLayer layer = readLayer({kData + "/shapes.geojson", "name", "rate"});
  std::vector<MapObject> counts = readLayer({kData + "/shapes.geojson", "name", "count"}).objects;
  BivariateMapRequest request = [] {
    BivariateMapRequest r;
    r.x.method = r.y.method = ClassMethod::Equal;
    r.x.classes = r.y.classes = 3;
    r.xName = "rate";
    r.yName = "count";
    return r;
  }();
};

TEST(MapBivariate, ColoursEachObjectByItsCellAndLeavesOutWhatLacksAValue) {
  Fixture f;
  const BivariateMap map = colourBivariate(f.layer, f.counts, f.request);
  ASSERT_TRUE(map.ok()) << map.error;
  EXPECT_EQ(map.classes.objectCell, (std::vector<int>{0, 1, 4, -1, 7, 8, -1}));
  const auto cellColour = [&](int c) { return toHostColor(map.palette.colours[c]); };
  EXPECT_EQ(map.colours, (std::vector<int32_t>{cellColour(0), cellColour(1), cellColour(4), kNoColour, cellColour(7),
                                              cellColour(8), kNoColour}));
  EXPECT_EQ(cellColour(0), 0xe8e8e8);  // blue-pink's light corner
  EXPECT_FALSE(f.layer.objects[3].hasValue());
  // The legend: the method's bounds, with the decimals that tell them apart.
  const BivariateLegend legend = bivariateLegend(map, "T", "rate (%)", "count", 2);
  EXPECT_EQ(legend.xLabels, (std::vector<std::string>{"1.50", "2.33", "3.17", "4.00"}));
  EXPECT_EQ(legend.yLabels, (std::vector<std::string>{"3.0", "4.7", "6.3", "8.0"}));
  EXPECT_EQ(legend.colours.size(), 9u);
  const std::string csv = bivariateLegendCsv(map, 2);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "cell,x,y,x lower,x upper,y lower,y upper,count,share,colour");
  EXPECT_NE(csv.find("\n5,2,2,2.3333333,3.1666667,4.6666665,6.3333335,1,0.2,#"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nno value,,,,,,,2,,\n"), std::string::npos) << csv;
}

// Values near 1e9 that are distinct doubles but one 32-bit float (floats there lie 64 apart) are one
// value, their objects added, as the editor takes them: 1e9 + 1 and 1e9 + 20 are both 1e9, so the
// quantile bound at the third object is 1e9 and both lie in the first class (as doubles the bound
// would be 1e9 + 1, and 1e9 + 20 in the second). The legend's labels are the table's bounds, each in
// the float's shortest digits (999999872 is 999999900).
TEST(MapBivariate, ValuesAreTheFloatsTheEditorTakes) {
  const double x[] = {1e9 - 128, 1e9 - 64, 1e9 + 1, 1e9 + 20, 1e9 + 64, 1e9 + 128, 1e9 + 192};
  MapLayer layer;
  std::vector<MapObject> second;
  for (int k = 0; k < 7; ++k) {
    layer.objects.emplace_back();
    layer.objects.back().valueKind = MapObject::Value::Number;
    layer.objects.back().value = x[k];
    second.push_back(layer.objects.back());
    second.back().value = 10 * k;
  }
  BivariateMapRequest request;
  request.x.method = ClassMethod::Quantile;
  request.y.method = ClassMethod::Equal;
  request.x.classes = request.y.classes = 3;
  const BivariateMap map = colourBivariate(layer, second, request);
  ASSERT_TRUE(map.ok()) << map.error;
  EXPECT_EQ(map.classes.objectCell, (std::vector<int>{0, 0, 0, 3, 4, 8, 8}));
  EXPECT_EQ(map.classes.x.classes[0].count, 4);
  EXPECT_EQ(map.classes.x.classes[1].count, 1);
  ASSERT_FALSE(map.notes.empty());
  EXPECT_EQ(map.notes.front(),
            "x: 7 distinct values are 6 as the 32-bit floats a LUT holds: values that become one "
            "float are one value, their objects added.");
  const BivariateLegend legend = bivariateLegend(map, "", "x", "y", 0);
  EXPECT_EQ(legend.xLabels, (std::vector<std::string>{"999999900", "1000000000", "1000000060", "1000000200"}));
  EXPECT_EQ(legend.yLabels, (std::vector<std::string>{"0", "20", "40", "60"}));
  const std::string csv = bivariateLegendCsv(map, 0);
  EXPECT_NE(csv.find("\n1,1,1,999999900,1000000000,0,20,3,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n4,1,2,999999900,1000000000,20,40,1,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n5,2,2,1000000000,1000000060,20,40,1,"), std::string::npos) << csv;
}

TEST(MapBivariate, ValueByAlphaFadesASchemeAndRefusesAGrid) {
  Fixture f;
  f.request.valueByAlpha = true;
  f.request.palette = "Blues";
  const BivariateMap map = colourBivariate(f.layer, f.counts, f.request);
  ASSERT_TRUE(map.ok()) << map.error;
  // The last row is the scheme itself; the first fades it most.
  EXPECT_EQ(map.palette.at(2, 2), brewerColours("Blues", 3)[2]);
  EXPECT_GT(cieLightness(map.palette.at(2, 0)), cieLightness(map.palette.at(2, 2)));
  f.request.palette = "blue-pink";
  Fixture g;
  g.request = f.request;
  EXPECT_NE(colourBivariate(g.layer, g.counts, g.request).error.find("sequential ColorBrewer"), std::string::npos);
}

}  // namespace
}  // namespace tintora
