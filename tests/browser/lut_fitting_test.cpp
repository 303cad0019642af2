/*
 * Exercises the two steps that fit a colour table to a data range. reshapeToData edits the table
 * in place and reports a FitOutcome; buildHandOverTable then derives the table that spans exactly
 * the data bounds, or returns a warped table unchanged. Where a test runs both steps, they get the
 * same option and bounds, except after a refused clip, when the hand-over falls back to
 * kClipDataToColors. The helpers build small tables from stops and pull single columns back out,
 * so a failure shows which column moved. Expected colours are mostly pure reds, which lets a blend
 * be worked out by hand from one channel.
 */
#include "browser/lut_fitting.h"

#include <gtest/gtest.h>

#include <vector>

#include "lut/color_eval.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

struct Stop {
  double value;
  int method;
  int32_t color;
};

// A table as the editor saves it: each stop's end value is the next stop's value, the last its own.
LutTable table(const std::vector<Stop>& stops) {
  LutTable t;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    // Stops at 0, 10, 20 get end values 10, 20, 20. The size test keeps the last stop from reading
    // past the vector, and an empty list simply gives an empty table.
    const double upper = k + 1 < stops.size() ? stops[k + 1].value : stops[k].value;
    t.push_back(LutEntry{stops[k].value, static_cast<double>(stops[k].method), static_cast<double>(stops[k].color),
                         upper, true});
  }
  return t;
}

int32_t red(int r) {
  return composeColor(r, 0, 0);
}

// Stops every 10 from 0 to 40, red rising by 50 per stop.
LutTable fiveStops() {
  return table(
      {{0, kLin, red(0)}, {10, kLin, red(50)}, {20, kLin, red(100)}, {30, kLin, red(150)}, {40, kLin, red(200)}});
}

std::vector<double> values(const LutTable& t) {
  std::vector<double> out;
  for (const auto& e : t) out.push_back(e.value);
  return out;
}
// The entry holds its colour as a double, and casting back is exact for anything table() stored. A
// colour outside the 32-bit range, such as the 1e20 used in the last test, must not come through
// here, because that conversion is undefined.
std::vector<int32_t> colors(const LutTable& t) {
  std::vector<int32_t> out;
  for (const auto& e : t) out.push_back(static_cast<int32_t>(e.color));
  return out;
}
std::vector<int> methods(const LutTable& t) {
  std::vector<int> out;
  for (const auto& e : t) out.push_back(static_cast<int>(e.method));
  return out;
}

// Has green and blue parts, which red() never produces, so finding it in a result proves the entry
// came from a no-data band and not from a blend of stops.
constexpr int32_t kNoData = 0x00C0FFC0;

TEST(Reshape, OptionZeroAndUnknownOptionsKeepTheTable) {
  for (int option : {0, 3, -1}) {
    SCOPED_TRACE(option);
    LutTable t = fiveStops();
    // An option that changes nothing still reports Reshaped, so the outcome tells a caller that
    // the fit was not refused, not that the table differs.
    EXPECT_EQ(reshapeToData(t, option, 12, 25), FitOutcome::Reshaped);
    EXPECT_EQ(t, fiveStops());
  }
}

TEST(Reshape, ClipColorToData) {
  // The bounds compare strictly. With data 10..20 the stop at 10 is the one kept at the lower end,
  // while the stop at 20 is not yet beyond the data, so 30 is, and the bar ends at 40. With data
  // 35..50 the minimum lies past the stop at 30, so the first stop stays at 0 and only the last
  // one moves, from 40 to 50.
  const struct {
    const char* name;
    LutTable lut;
    float dmin, dmax;
    std::vector<double> values;
    std::vector<int32_t> colors;
    std::vector<double> uppers;
  } cases[] = {
      // Data inside: the stop below the data is kept, and the bar ends one interval above the first
      // stop beyond the data, in that stop's colour.
      {"inside", fiveStops(), 12, 25, {10, 20, 30, 40}, {red(50), red(100), red(150), red(150)}, {20, 30, 40, 40}},
      {"inside wide LUT",
       table(
           {{0, kLin, red(0)}, {25, kLin, red(50)}, {50, kLin, red(100)}, {75, kLin, red(150)}, {100, kLin, red(200)}}),
       10,
       20,
       {0, 25, 50},
       {red(0), red(50), red(50)},
       {25, 50, 50}},
      // Data around the LUT: the end stops move out to the data bounds, end values untouched.
      {"around",
       fiveStops(),
       -5,
       45,
       {-5, 10, 20, 30, 45},
       {red(0), red(50), red(100), red(150), red(200)},
       {10, 20, 30, 40, 40}},
      {"only the last stop above dmin",
       fiveStops(),
       35,
       50,
       {0, 10, 20, 30, 50},
       {red(0), red(50), red(100), red(150), red(200)},
       {10, 20, 30, 40, 40}},
      {"dmin on a stop",
       fiveStops(),
       10,
       20,
       {10, 20, 30, 40},
       {red(50), red(100), red(150), red(150)},
       {20, 30, 40, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LutTable t = c.lut;
    EXPECT_EQ(reshapeToData(t, kClipColorToData, c.dmin, c.dmax), FitOutcome::Reshaped);
    EXPECT_EQ(values(t), c.values);
    EXPECT_EQ(colors(t), c.colors);
    // End values are compared apart from the stop values because the two can part: in "around" the
    // last stop moves to 45 while its end value remains 40.
    std::vector<double> uppers;
    for (const auto& e : t) uppers.push_back(e.upper);
    EXPECT_EQ(uppers, c.uppers);
  }
}

TEST(Reshape, ClipColorToDataRefusesDataBesideTheLut) {
  const LutTable lut = table({{0, kLin, red(0)}, {10, kLin, red(200)}});
  const struct {
    float dmin, dmax;
    FitOutcome outcome;
  } cases[] = {
      {50, 60, FitOutcome::DataAboveLut},
      {10, 20, FitOutcome::DataAboveLut},  // no stop is greater than a minimum on the last stop
      {-20, -10, FitOutcome::DataBelowLut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dmin);
    // Each row starts from a fresh copy, so an edit made before a refusal would show up in the
    // comparison with lut below.
    LutTable t = lut;
    EXPECT_EQ(reshapeToData(t, kClipColorToData, c.dmin, c.dmax), c.outcome);
    EXPECT_EQ(t, lut) << "a refused fit must leave the table as loaded";
  }
  // With no stops at all, none is greater than the minimum, so an empty table gets the same answer
  // as data above the LUT.
  LutTable empty;
  EXPECT_EQ(reshapeToData(empty, kClipColorToData, 0, 1), FitOutcome::DataAboveLut);
}

TEST(Reshape, WarpMapsStopsOntoTheData) {
  LutTable t = table({{0, kLin, red(0)}, {50, kLog, red(100)}, {100, kNone, red(200)}});
  // A stop keeps its relative position: 50 is halfway along 0..100 and lands on 15, halfway along
  // 10..20. End values follow the moved stops, while methods and colours stay with theirs.
  EXPECT_EQ(reshapeToData(t, kWarpToData, 10, 20), FitOutcome::Reshaped);
  EXPECT_EQ(values(t), (std::vector<double>{10, 15, 20}));
  std::vector<double> uppers;
  for (const auto& e : t) uppers.push_back(e.upper);
  EXPECT_EQ(uppers, (std::vector<double>{15, 20, 20}));
  EXPECT_EQ(methods(t), (std::vector<int>{kLin, kLog, kNone}));
  EXPECT_EQ(colors(t), (std::vector<int32_t>{red(0), red(100), red(200)}));

  // The data spans 13, so each quarter of the LUT moves on by 3.25 from 12.
  LutTable five = fiveStops();
  reshapeToData(five, kWarpToData, 12, 25);
  EXPECT_EQ(values(five), (std::vector<double>{12, 15.25, 18.5, 21.75, 25}));
}

// A saved LUT reads back as the doubles of its shortest digits (.67) where the table it was saved
// from held 32-bit floats (0.67f): fitted by every option, both give the same table.
TEST(Reshape, ALutFitsTheSameBeforeAndAfterItsSave) {
  const LutTable saved = table({{0, kLin, 255}, {0.67f, kLin, 65280}, {1, kLin, 16711680}});
  const LutTable loaded = table({{0, kLin, 255}, {0.67, kLin, 65280}, {1, kLin, 16711680}});
  for (int option : {kClipDataToColors, kClipColorToData, kWarpToData}) {
    SCOPED_TRACE(option);
    LutTable before = saved, after = loaded;
    reshapeToData(before, option, 0.16f, 0.97f);
    reshapeToData(after, option, 0.16f, 0.97f);
    EXPECT_EQ(values(after), values(before));
    EXPECT_EQ(buildHandOverTable(after, option, 0.16f, 0.97f, 0), buildHandOverTable(before, option, 0.16f, 0.97f, 0));
  }
  // The middle stop warped onto 0.16..0.97, as the saved table had it.
  LutTable warped = loaded;
  reshapeToData(warped, kWarpToData, 0.16f, 0.97f);
  // 0.16 + 0.67 x 0.81 is about 0.7027. The comparison is exact at float precision, so a change in
  // where the arithmetic rounds to 32 bits can fail here.
  EXPECT_EQ(static_cast<float>(warped[1].value), 0.702700078f);
}

TEST(Reshape, WarpOfALutOfOneValueDoesNotDivideByZero) {
  // The stops span zero, so no relative position exists. The first two go to the data minimum, and
  // the last still goes to the maximum so that the table covers the data.
  LutTable t = table({{5, kLin, red(0)}, {5, kLin, red(100)}, {5, kLin, red(200)}});
  EXPECT_EQ(reshapeToData(t, kWarpToData, 10, 20), FitOutcome::Reshaped);
  EXPECT_EQ(values(t), (std::vector<double>{10, 10, 20}));
}

TEST(HandOver, DataInsideTheLut) {
  // Options 0 and 1 hand over the stops that cover the data, with the LUT's colours at both bounds.
  for (int option : {kClipDataToColors, kClipColorToData}) {
    SCOPED_TRACE(option);
    LutTable t = fiveStops();
    reshapeToData(t, option, 12, 25);
    const LutTable h = buildHandOverTable(t, option, 12, 25, kNoData);
    EXPECT_EQ(values(h), (std::vector<double>{12, 20, 25}));
    // 12 is a fifth of the way from 10 to 20, so red is 50 + 0.2 x 50 = 60; 25 is halfway from 20
    // to 30, giving 125.
    EXPECT_EQ(colors(h), (std::vector<int32_t>{red(60), red(100), red(125)}));
    EXPECT_EQ(h.back().upper, 25);
    // The stop before the upper bound must end at 25 too; its old end value of 30 would reach past
    // the data.
    EXPECT_EQ(h[1].upper, 25);
  }
  LutTable warped = fiveStops();
  reshapeToData(warped, kWarpToData, 12, 25);
  EXPECT_EQ(buildHandOverTable(warped, kWarpToData, 12, 25, kNoData), warped);
}

TEST(HandOver, BoundsOnStopsAndWideLuts) {
  {
    SCOPED_TRACE("data minimum on a stop keeps that stop after the bound");
    // Only the lower bound doubles up: 10 appears as bound and as stop, in the same colour, while
    // the stop at 20 is replaced by the upper bound.
    const LutTable h = buildHandOverTable(fiveStops(), kClipDataToColors, 10, 20, kNoData);
    EXPECT_EQ(values(h), (std::vector<double>{10, 10, 20}));
    EXPECT_EQ(colors(h), (std::vector<int32_t>{red(50), red(50), red(100)}));
  }
  {
    SCOPED_TRACE("option 1 on a LUT wider than the data");
    LutTable t =
        table({{0, kLin, red(0)}, {25, kLin, red(100)}, {50, kLin, red(200)}, {75, kLin, red(0)}, {100, kLin, red(0)}});
    // The clip leaves stops at 0, 25 and 50, and both data bounds fall in the first interval.
    // 10/25 and 20/25 of red 100 give 40 and 80, with no stop in between.
    reshapeToData(t, kClipColorToData, 10, 20);
    const LutTable h = buildHandOverTable(t, kClipColorToData, 10, 20, kNoData);
    EXPECT_EQ(values(h), (std::vector<double>{10, 20}));
    EXPECT_EQ(colors(h), (std::vector<int32_t>{red(40), red(80)}));
  }
}

TEST(HandOver, ShapedColoursAtTheBounds) {
  const struct {
    int method;
    int32_t atBound;
  } cases[] = {
      {kLin, red(50)},    {kLog, red(25)},     {kExp, red(71)},
      {kLogPlus, red(6)}, {kExpPlus, red(81)}, {kNone, red(0)},  // no blend: the lower stop's colour
      {9, red(77)},                                              // a code outside the six leaves the copied colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const LutTable t = table({{0, c.method, red(77)}, {10, kLin, red(100)}, {20, kLin, red(0)}});
    LutTable lut = t;
    // Whatever colour the row was built with, the lower stop is red(0) when handed over. The bound
    // at 5 is halfway to red(100), so the method alone decides the result: kLin gives 50, kLog
    // lags at 25, kExp leads at 71. Code 9 does no blending and keeps the red(0) copied from this
    // stop.
    lut[0].color = red(0);
    const LutTable h = buildHandOverTable(lut, kClipDataToColors, 5, 20, kNoData);
    const int32_t expected = c.method == 9 ? red(0) : c.atBound;
    EXPECT_EQ(static_cast<int32_t>(h.front().color), expected);
  }
}

TEST(HandOver, ClipDataToColorsAddsNoDataBands) {
  const LutTable lut = table({{0, kLin, red(0)}, {10, kLin, red(200)}});
  {
    SCOPED_TRACE("data below the LUT: one None band from dmin to the first stop");
    const LutTable h = buildHandOverTable(lut, kClipDataToColors, -5, 5, kNoData);
    EXPECT_EQ(values(h), (std::vector<double>{-5, 0, 5}));
    EXPECT_EQ(colors(h), (std::vector<int32_t>{kNoData, red(0), red(100)}));
    EXPECT_EQ(methods(h), (std::vector<int>{kNone, kLin, kLin}));
    EXPECT_EQ(h[0].upper, 0);
  }
  {
    SCOPED_TRACE("data above the LUT: an Exp+ transition of 0.001 of the gap, then no-data");
    // The gap runs from the last stop at 10 to the maximum at 20, so the transition is 0.01 wide
    // and no-data starts at 10.01. The last stop's own method is replaced by kExpPlus to make that
    // jump.
    const LutTable h = buildHandOverTable(lut, kClipDataToColors, 5, 20, kNoData);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].value, 5);
    EXPECT_EQ(h[1].value, 10);
    EXPECT_FLOAT_EQ(static_cast<float>(h[2].value), 10.01f);
    EXPECT_EQ(h[3].value, 20);
    EXPECT_EQ(methods(h), (std::vector<int>{kLin, kExpPlus, kNone, kLin}));
    EXPECT_EQ(colors(h), (std::vector<int32_t>{red(100), red(200), kNoData, kNoData}));
    EXPECT_EQ(h[2].upper, 20);
    EXPECT_EQ(h[3].upper, 20);
  }
  {
    SCOPED_TRACE("the transition is at most one unit wide");
    // A thousandth of the gap of 1990 would be 1.99, so the limit applies and no-data starts at
    // 11.
    const LutTable h = buildHandOverTable(lut, kClipDataToColors, 5, 2000, kNoData);
    EXPECT_EQ(h[2].value, 11);
  }
  {
    SCOPED_TRACE("option 1 stretches the LUT instead");
    LutTable t = lut;
    // The end stops now sit on the data bounds, so nothing is left uncovered and kNoData does not
    // appear.
    reshapeToData(t, kClipColorToData, -5, 20);
    const LutTable h = buildHandOverTable(t, kClipColorToData, -5, 20, kNoData);
    EXPECT_EQ(values(h), (std::vector<double>{-5, 20}));
    EXPECT_EQ(colors(h), (std::vector<int32_t>{red(0), red(200)}));
  }
}

TEST(HandOver, FallBackAfterARefusedClipHandsOverAsOptionZero) {
  // After messages A and B the row carries on as option 0 with the table as loaded.
  const LutTable lut = table({{0, kLin, red(0)}, {10, kLin, red(200)}});
  LutTable t = lut;
  ASSERT_EQ(reshapeToData(t, kClipColorToData, 50, 60), FitOutcome::DataAboveLut);
  // This works only because the refused call left t as loaded; the option passed here differs from
  // the one that was refused.
  const LutTable h = buildHandOverTable(t, kClipDataToColors, 50, 60, kNoData);
  EXPECT_EQ(colors(h).back(), kNoData);
  EXPECT_EQ(values(h).front(), 50);

  t = lut;
  ASSERT_EQ(reshapeToData(t, kClipColorToData, -20, -10), FitOutcome::DataBelowLut);
  const LutTable below = buildHandOverTable(t, kClipDataToColors, -20, -10, kNoData);
  EXPECT_EQ(values(below).front(), -20);
  EXPECT_EQ(colors(below).front(), kNoData);
}

TEST(HandOver, StopsSharingAValueAtABoundGiveTheLaterColour) {
  // Two stops at one value would divide the bound's fraction by zero; the later stop's colour is used.
  LutTable t = table({{0, kLin, red(0)}, {0, kLin, red(100)}, {10, kLin, red(200)}});
  reshapeToData(t, kClipColorToData, 0, 10);
  const LutTable h = buildHandOverTable(t, kClipColorToData, 0, 10, kNoData);
  EXPECT_EQ(values(h), (std::vector<double>{0, 0, 10}));
  EXPECT_EQ(colors(h).front(), red(100));
}

TEST(HandOver, TablesThatCannotBeHandedOverThrow) {
  // Four ways to be refused: a single stop, which spans no interval; no stops, even for a warp
  // that otherwise passes the table through; an entry not marked filled; and a colour too large
  // for 32 bits.
  EXPECT_THROW(buildHandOverTable(table({{0, kLin, red(0)}}), kClipDataToColors, 0, 1, kNoData), RuntimeError);
  EXPECT_THROW(buildHandOverTable({}, kWarpToData, 0, 1, kNoData), RuntimeError);
  LutTable shortFile = table({{0, kLin, red(0)}, {10, kLin, red(200)}});
  shortFile.push_back(LutEntry{});
  shortFile.back().filled = false;
  EXPECT_THROW(buildHandOverTable(shortFile, kClipDataToColors, 0, 1, kNoData), RuntimeError);
  LutTable badColor = table({{0, kLin, red(0)}, {10, kLin, red(200)}});
  badColor[0].color = 1e20;
  EXPECT_THROW(buildHandOverTable(badColor, kClipDataToColors, 2, 3, kNoData), RuntimeError);
}

}  // namespace
}  // namespace tintora
