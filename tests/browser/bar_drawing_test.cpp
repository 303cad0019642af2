/*
 * Checks how a table of colour stops becomes the boxes of a bar, where the data range mark lands
 * on it and how a value is written out. The fixed cases build small tables with twoStops,
 * sometimes edit a stop, and check the boxes from rowSlices. The last test sends random tables
 * through fitting, drawing and hand-over in turn, checking bounds rather than exact results.
 */
#include "browser/bar_drawing.h"

#include <gtest/gtest.h>

#include <random>

#include "browser/lut_fitting.h"
#include "lut/bar_slices.h"
#include "lut/color_eval.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

// The slices of a browser row's bar.
std::vector<BarSlice> rowSlices(const LutTable& table, double min, double max) {
  return sliceColorBar(table, min, max, kRowBar);
}

// A segment takes its method from the stop that starts it, so the second stop's method matters
// only once a third is added.
LutTable twoStops(int method, int32_t c1, int32_t c2, double from = 0, double to = 100) {
  return {LutEntry{from, static_cast<double>(method), static_cast<double>(c1), to, true},
          LutEntry{to, 0, static_cast<double>(c2), to, true}};
}

TEST(BarDrawing, LinearSegmentIs257EvenSteps) {
  const int32_t red = composeColor(255, 0, 0), blue = composeColor(0, 0, 255);
  const auto boxes = rowSlices(twoStops(kLin, red, blue), 0, 100);
  ASSERT_EQ(boxes.size(), 257u);
  // 256 steps span the 100 units, so u is 0.390625 and box 256, the last, starts exactly at 100,
  // where the colour has reached blue.
  const double u = 100.0 / 256;
  EXPECT_EQ(boxes[0], (BarSlice{0, u, red}));
  EXPECT_DOUBLE_EQ(boxes[128].left, 50);
  EXPECT_EQ(boxes[128].color, composeColor(128, 0, 128));  // 127.5 rounds to even
  EXPECT_EQ(boxes[256].color, blue);
  EXPECT_DOUBLE_EQ(boxes[256].right, 100 + u);  // one step into the next segment
}

TEST(BarDrawing, NoneUnknownAndDegenerateSegments) {
  const int32_t red = composeColor(255, 0, 0), blue = composeColor(0, 0, 255);
  EXPECT_EQ(rowSlices(twoStops(kNone, red, blue), 0, 100), (std::vector<BarSlice>{{0, 100, red}}));
  EXPECT_TRUE(rowSlices(twoStops(7, red, blue), 0, 100).empty());
  {
    SCOPED_TRACE("stops at one value are skipped, the rest is drawn");
    LutTable t = twoStops(kNone, red, blue, 0, 0);
    t.push_back(LutEntry{100, 0, static_cast<double>(red), 100, true});
    // The first two stops both lie at 0, so the segment with any width starts at the second stop,
    // whose method and blue colour decide the box.
    t[1].method = kNone;
    EXPECT_EQ(rowSlices(t, 0, 100), (std::vector<BarSlice>{{0, 100, blue}}));
  }
  {
    SCOPED_TRACE("a bar whose ends are equal is one box in the last stop's colour");
    EXPECT_EQ(rowSlices(twoStops(kLin, red, blue, 5, 5), 5, 5), (std::vector<BarSlice>{{5, 5, blue}}));
  }
  {
    SCOPED_TRACE("stops out of order paint no more than the bar");
    LutTable t = twoStops(kLin, red, blue, 0, 1e12);
    t.push_back(LutEntry{1, 0, static_cast<double>(red), 1, true});
    const auto boxes = rowSlices(t, 0, 1);
    EXPECT_LT(boxes.size(), 300u);
  }
  {
    SCOPED_TRACE("a colour that does not fit 32 bits leaves its segment blank");
    LutTable t = twoStops(kLin, red, blue);
    t[1].color = 1e20;
    EXPECT_TRUE(rowSlices(t, 0, 100).empty());
  }
  EXPECT_TRUE(rowSlices({}, 0, 1).empty());
}

TEST(BarDrawing, RangeMarker) {
  // The bar starts at 1000 and is 1000 wide, so on a bar from 0 to 100 the value 20 lies at 1000 +
  // 1000 * 20 / 100 = 1200. A bar of one value has no such scale, and its mark spans the whole
  // width.
  const struct {
    const char* name;
    double min, max;
    float dmin, dmax;
    double left, right;
    int32_t color;
    bool visible;
  } cases[] = {
      {"inside", 0, 100, 20, 60, 1000 + 200, 1000 + 600, kMarkerInside, true},
      {"starts left of the bar", 0, 100, -50, 50, 1000, 1500, kMarkerOutside, true},
      {"ends right of the bar", 0, 100, 50, 150, 1500, 2000, kMarkerOutside, true},
      {"beside the bar", 0, 10, 50, 60, 6000, 2000, kMarkerOutside, false},
      {"bar of one value", 5, 5, 0, 10, 1000, 2000, kMarkerOutside, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RangeMarker m = placeRangeMarker(c.min, c.max, 1000, 1000, c.dmin, c.dmax);
    EXPECT_EQ(m.visible, c.visible);
    if (c.visible) {
      EXPECT_DOUBLE_EQ(m.left, c.left);
      EXPECT_DOUBLE_EQ(m.right, c.right);
    }
    EXPECT_EQ(m.color, c.color);
  }
}

TEST(BarDrawing, ValueReadout) {
  // A space stands where a minus would, the zero before the point is dropped, and two decimals are
  // kept, so -0.001 becomes zero without a sign.
  EXPECT_EQ(valueReadout(barValueAt(0, 100, 0.5)), " 50");
  EXPECT_EQ(valueReadout(-0.25), "-.25");
  EXPECT_EQ(valueReadout(12.345678), " 12.35");
  EXPECT_EQ(valueReadout(-0.001), " 0");
}

// Whatever a file holds (stops out of order, shared values, huge numbers, unknown codes), fitting,
// drawing and handing over must neither crash nor paint without bound.
TEST(BarDrawing, AnyTableFitsAndDrawsWithinBounds) {
  // The fixed seed repeats the same tables on each run, so the traced round number identifies a
  // failing one.
  std::mt19937 random(20261218);
  const double values[] = {0, 0, 1, -1, 10, 100, 0.5, 1e6, -1e6, 1e30, -1e30, 1e300};
  const double methods[] = {0, 1, 2, 3, 4, 5, 6, -1, 2.5, 1e10};
  const double colors[] = {0, 255, 65280, 16777215, -1, 2147483647.6, 1e20};
  auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };
  for (int round = 0; round < 3000; ++round) {
    LutTable table;
    const int stops = static_cast<int>(random() % 7);
    for (int k = 0; k < stops; ++k)
      table.push_back(LutEntry{pick(values), pick(methods), pick(colors), pick(values), true});
    const float dmin = static_cast<float>(pick(values) / 1e250 > 1 ? 1e30 : pick(values) / 1e3);
    const float dmax = dmin + static_cast<float>(std::fabs(pick(values) / 1e3));
    const int option = static_cast<int>(random() % 4);
    SCOPED_TRACE(round);
    // Fitting and drawing stand outside the try block below, so here even a RuntimeError fails the
    // test.
    reshapeToData(table, option, dmin, dmax);
    if (!table.empty()) {
      const auto boxes = rowSlices(table, table.front().value, table.back().value);
      // Five linear segments between six stops would make 5 * 257 = 1285 boxes, so 2100 leaves
      // some slack.
      EXPECT_LT(boxes.size(), 7 * 300u);
      placeRangeMarker(table.front().value, table.back().value, 1222, 4410, dmin, dmax);
    }
    try {
      buildHandOverTable(table, option, dmin, dmax, 0);
    } catch (const RuntimeError&) {
      // a refusal is a message for the user, not a crash
    }
  }
}

}  // namespace
}  // namespace tintora
