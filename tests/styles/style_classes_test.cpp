#include "styles/style_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lut/channels.h"
#include "lut/color_eval.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

LutEntry stop(float value, int method, int32_t colorref) {
  return LutEntry::stop(value, static_cast<uint8_t>(method), colorref, value);
}

// Where the 32-bit comparison turns: the bounds are the doubles next to it, whichever way halves round.
TEST(StyleClasses, BoundsAreTheDoublesWhereTheFloatChanges) {
  for (float s : {10.0f, 0.1f, -3.5f, 93.015f, 1e-30f, 0.0f, 16777216.0f}) {
    SCOPED_TRACE(s);
    const double low = lowestDoubleOf(s), high = highestDoubleOf(s);
    EXPECT_EQ(static_cast<float>(low), s);
    EXPECT_LT(static_cast<float>(std::nextafter(low, -INFINITY)), s);
    EXPECT_EQ(static_cast<float>(high), s);
    EXPECT_GT(static_cast<float>(std::nextafter(high, INFINITY)), s);
  }
  EXPECT_EQ(exactBoundText(lowestDoubleOf(10.0f)), "9.999999523162842");  // 10 - 2^-21, half a float step
  EXPECT_EQ(exactBoundText(0.5), "0.5");
}

// The test that matters: a reader that compares the layer's doubles with the classes' bounds colours
// every value as the evaluator does, on and beside every stop, and leaves out what it gives no-data.
TEST(StyleClasses, EveryValueFallsInTheClassTheEvaluatorColoursItBy) {
  const int32_t noData = 0x7F7F7F;
  const LutTable tables[] = {
      // Classes as tintora-classify places them, and round stops of a saved LUT over whole numbers.
      {stop(0.13f, kNone, 0xB2FFFF), stop(1.495f, kNone, 0x5CCCFE), stop(53.955f, kNone, 0x2600BD),
       stop(4111.45f, kNone, 0x2600BD)},
      {stop(0, kNone, 0x0000FF), stop(10, kNone, 0x00FF00), stop(20, kNone, 0xFF0000), stop(30, kNone, 0xFF0000)},
      // A shared stop (an interval that holds nothing) and a last stop of its own colour.
      {stop(-5, kNone, 0x0000FF), stop(0, kNone, 0x00FF00), stop(0, kNone, 0x00FFFF), stop(5, kNone, 0xFF00FF)},
  };
  std::mt19937 random(5);
  for (const LutTable& table : tables) {
    SCOPED_TRACE(table.front().value);
    const LutEvaluator evaluator(table, computeStopSpans(table), noData);
    const StyleClasses classes = styleClassesOf(table);
    std::vector<double> values;
    for (const LutEntry& entry : table) {
      const float s = static_cast<float>(entry.value);
      for (double x : {static_cast<double>(s), entry.value, lowestDoubleOf(s), highestDoubleOf(s)})
        for (double d : {-1, 0, 1}) values.push_back(d < 0 ? std::nextafter(x, -INFINITY) : d > 0 ? std::nextafter(x, INFINITY) : x);
    }
    std::uniform_real_distribution<double> spread(table.front().value - 1, table.back().value + 1);
    for (int k = 0; k < 2000; ++k) values.push_back(spread(random));
    for (double x : values) {
      const int32_t expected = evaluator.colorAt(static_cast<float>(x));
      int32_t styled = -1;
      for (const StyleClass& c : classes.classes)
        if (x >= c.lower && (c.upperIncluded ? x <= c.upper : x < c.upper)) {
          styled = c.colour;
          break;
        }
      if (expected == noData)
        EXPECT_EQ(styled, -1) << std::hexfloat << x;
      else
        EXPECT_EQ(styled, toHostColor(expected)) << std::hexfloat << x;
    }
  }
}

TEST(StyleClasses, ClassesLabelsAndNotes) {
  // The shared stop at 0 makes no class; the last stop's colour differs from the interval below it.
  const StyleClasses shared =
      styleClassesOf({stop(-5, kNone, 0x0000FF), stop(0, kNone, 0x00FF00), stop(0, kNone, 0x00FFFF), stop(5, kNone, 0xFF00FF)});
  ASSERT_EQ(shared.classes.size(), 3u);
  EXPECT_EQ(shared.classes[0].label, "-5 \xe2\x80\x93 0");
  EXPECT_EQ(shared.classes[0].colour, 0xFF0000);
  EXPECT_EQ(shared.classes[1].label, "0 \xe2\x80\x93 5");
  EXPECT_EQ(shared.classes[1].colour, 0xFFFF00);
  EXPECT_FALSE(shared.classes[1].upperIncluded);
  EXPECT_EQ(shared.classes[2].label, "5");
  EXPECT_EQ(shared.classes[2].colour, 0xFF00FF);
  EXPECT_TRUE(shared.notes.empty());
  // A blended interval keeps the colour of its middle, and says so.
  const StyleClasses blended = styleClassesOf({stop(0, kLin, 0x000000), stop(10, kLin, 0xC8C8C8)});
  ASSERT_EQ(blended.classes.size(), 2u);
  EXPECT_EQ(blended.classes[0].colour, 0x646464);
  EXPECT_EQ(blended.classes[1].colour, 0xC8C8C8);
  ASSERT_EQ(blended.notes.size(), 1u);
  EXPECT_EQ(blended.notes[0], "the interval from 0 to 10 blends its colours: the style gives it the colour of its middle, #646464");
}

TEST(StyleClasses, TablesAStyleCannotSay) {
  const LutTable tables[] = {{stop(0, kNone, 0)}, {stop(5, kNone, 0), stop(1, kNone, 0)}};
  for (const LutTable& table : tables) EXPECT_THROW(styleClassesOf(table), DescribedError);
}

}  // namespace
}  // namespace tintora
