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
  // The legend: the data's ends and the roundest numbers between the classes' values.
  const BivariateLegend legend = bivariateLegend(map, "T", "rate (%)", "count", 2);
  EXPECT_EQ(legend.xLabels, (std::vector<std::string>{"1.5", "2", "4", "4"}));
  EXPECT_EQ(legend.yLabels, (std::vector<std::string>{"3", "5", "6", "8"}));
  EXPECT_EQ(legend.colours.size(), 9u);
  const std::string csv = bivariateLegendCsv(map, 2);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "cell,x,y,x lower,x upper,y lower,y upper,count,share,colour");
  EXPECT_NE(csv.find("\n5,2,2,2.333333,3.166667,4.666667,6.333333,1,0.2,#"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nno value,,,,,,,2,,\n"), std::string::npos) << csv;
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
