#include "hostapp/map_legend.h"

#include <gtest/gtest.h>

#include "hostapp/map_exchange.h"

namespace tintora {

namespace {
MapLayer layerOf(const std::vector<double>& values) {
  MapLayer layer;
  for (double value : values) {
    MapObject object;
    object.valueKind = MapObject::Value::Number;
    object.value = value;
    layer.objects.push_back(object);
  }
  layer.objects.emplace_back();  // one without value, which no legend entry counts
  return layer;
}
}  // namespace

TEST(MapLegend, FewColoursGiveClassesWithTheirValueRanges) {
  const MapLayer layer = layerOf({5, 1, 2, 7, 3});
  const MapLegend legend = buildLegend(layer, {0xff0000, 0x0000ff, 0x0000ff, 0xff0000, kNoColour, kNoColour});
  ASSERT_TRUE(legend.classes);
  ASSERT_EQ(legend.entries.size(), 2u);
  EXPECT_EQ(legend.entries[0].colour, 0x0000ff);
  EXPECT_EQ(legend.entries[0].low, 1);
  EXPECT_EQ(legend.entries[0].high, 2);
  EXPECT_EQ(legend.entries[0].count, 2);
  EXPECT_EQ(legend.entries[1].colour, 0xff0000);
  EXPECT_EQ(legend.entries[1].low, 5);
  EXPECT_EQ(legend.entries[1].high, 7);
}

TEST(MapLegend, ManyColoursGiveABarStepPerValue) {
  std::vector<double> values;
  std::vector<int32_t> colours;
  for (int i = kMaxLegendClasses; i >= 0; --i) {
    values.push_back(i);
    colours.push_back(i * 10);
  }
  values.push_back(4);
  colours.push_back(40);
  const MapLegend legend = buildLegend(layerOf(values), colours);
  ASSERT_FALSE(legend.classes);
  ASSERT_EQ(legend.entries.size(), std::size_t(kMaxLegendClasses + 1));
  EXPECT_EQ(legend.entries.front().low, 0);
  EXPECT_EQ(legend.entries.back().colour, kMaxLegendClasses * 10);
  EXPECT_EQ(legend.entries[4].count, 2);
  EXPECT_TRUE(buildLegend(layerOf({1}), {kNoColour}).empty());
}

}  // namespace tintora
