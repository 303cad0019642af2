/*
 * Builds legends from objects and the colours they ended up with, and checks the rows, the bar and
 * the axis derived from them. The colours are matched to the objects by position. Few distinct
 * colours give classes with ranges; more than kMaxLegendClasses give a continuous bar with a row
 * per value, whose axis is inferred from how colour changes with value.
 */
#include "hostapp/map_legend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hostapp/map_exchange.h"
#include "lut/channels.h"
#include "lut/color_eval.h"
#include "ramps/ramp_transforms.h"

namespace tintora {

namespace {
// The extra object comes last, so values[i] is still object i. Some tests below pass a colour list
// that stops before it.
MapLayer layerOf(const std::vector<double>& values) {
  MapLayer layer;
  for (double value : values) {
    MapObject object;
    object.valueKind = MapObject::Value::Number;
    object.value = value;
    layer.objects.push_back(object);
  }
  layer.objects.emplace_back();  // one without value, which only the last row counts
  return layer;
}
}  // namespace

// Objects without a colour count nowhere; those without value make the last row.
TEST(MapLegend, FewColoursGiveClassesWithTheirValueRanges) {
  // Blue lies on 1 and 2, red on 5 and 7. The first label runs to 4 because the next class starts
  // at 5. The value 3 has no colour and is not counted, although it falls within "1–4".
  const MapLayer layer = layerOf({5, 1, 2, 7, 3});
  const Legend legend = mapLegend(layer, {0xff0000, 0x0000ff, 0x0000ff, 0xff0000, kNoColour, kNoColour});
  ASSERT_TRUE(legend.classes);
  ASSERT_EQ(legend.rows.size(), 2u);
  EXPECT_EQ(legend.rows[0].colour, 0x0000ff);
  EXPECT_EQ(legend.rows[0].label, "1–4") << "whole numbers: integer ranges";
  EXPECT_EQ(legend.rows[0].count, 2);
  EXPECT_EQ(legend.rows[1].colour, 0xff0000);
  EXPECT_EQ(legend.rows[1].label, "5–7");
  EXPECT_EQ(legend.rows[1].count, 2);
  ASSERT_TRUE(legend.rest);
  EXPECT_EQ(legend.rest->count, 1);
  EXPECT_EQ(legend.low, 1);
  EXPECT_EQ(legend.high, 7);
}

TEST(MapLegend, ManyColoursGiveABarStepPerValue) {
  std::vector<double> values;
  std::vector<int32_t> colours;
  // Counts down to 0 to give kMaxLegendClasses + 1 colours, one too many for classes, and in
  // descending order, so the rows must be sorted by value. The second 4 has the same colour as the
  // first and adds to its count, not a row.
  for (int i = kMaxLegendClasses; i >= 0; --i) {
    values.push_back(i);
    colours.push_back(i * 10);
  }
  values.push_back(4);
  colours.push_back(40);
  const Legend legend = mapLegend(layerOf(values), colours);
  ASSERT_FALSE(legend.classes);
  ASSERT_EQ(legend.rows.size(), std::size_t(kMaxLegendClasses + 1));
  EXPECT_EQ(legend.rows.front().from, 0);
  EXPECT_EQ(legend.rows[4].count, 2);
  EXPECT_EQ(legend.colourAt(legend.high), kMaxLegendClasses * 10);
  EXPECT_EQ(legend.colourAt(4.5), 45) << "halfway between the neighbours' colours, not a step";
  EXPECT_TRUE(mapLegend(layerOf({1}), {kNoColour}).empty());
}

// The host sees colours, not the LUT: objects coloured by a log-scaled ramp give a legend on the log
// axis, with a tick at every power of ten.
TEST(MapLegend, ColoursOfALogRampGiveALogAxis) {
  LutTable ramp = {LutEntry::stop(0, kLin, 0xff0000, 0), LutEntry::stop(0.5f, kLin, 0xffffff, 0),
                   LutEntry::stop(1, kLin, 0x0000ff, 0)};
  const LutTable scaled = scaledTable(ramp, {ScaleKind::Log10, 1, {}}, 1, 1e5).table;
  const LutEvaluator evaluator(scaled, computeStopSpans(scaled), 0);
  std::vector<double> values;
  std::vector<int32_t> colours;
  for (int i = 0; i <= 100; ++i) {
    // The exponent 1.5 crowds the values at the low end: i = 50 gives 10^(5 × 0.354), about 59, so
    // half of the objects lie below a thousandth of the range. Rounding also makes several of the
    // first ones the same value, 1.
    values.push_back(std::round(std::pow(1e5, std::pow(i / 100.0, 1.5))));  // most objects small
    colours.push_back(toHostColor(evaluator.colorAt(float(values.back()))));
  }
  const Legend legend = mapLegend(layerOf(values), colours);
  ASSERT_FALSE(legend.classes);
  EXPECT_EQ(legendAxisText(legend.axis), "log10");
  std::vector<std::string> ticks;
  for (const LegendTick& tick : legend.ticks) ticks.push_back(tick.label);
  EXPECT_EQ(ticks, (std::vector<std::string>{"1", "10", "100", "1000", "10000", "100000"}));
  // On the log axis from 1 to 100000, 1000 is three of five decades along: 0.6. A linear axis
  // would put it near 0.01.
  EXPECT_NEAR(legend.placeOf(1000), 0.6, 1e-12);
}

}  // namespace tintora
