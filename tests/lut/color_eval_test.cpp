/*
 * Checks how a table of stops turns a value into a colour, from channel packing and the shaping of
 * the fraction up to whole tables. The evaluator has a fast search for ascending tables, and a
 * plain walk over the stops serves as the reference it must match exactly. Fixed tables pin down
 * the edge cases first; random ones then compare the two on both ordered and damaged input. Stop
 * spans are computed from the table beforehand and handed to both sides, so they judge the same
 * data.
 */
#include "lut/color_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "support/walk_oracle.h"

namespace tintora {

namespace {
// Red sits in the lowest byte and blue in the third, the reverse of the host's order. The no-data
// colour differs from the stop colours and from black, so a failed lookup can't pass for a real
// result.
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kNoData = 0x123456;

LutEvaluator evaluatorOf(const LutTable& table, int32_t noData = kNoData) {
  return LutEvaluator(table, computeStopSpans(table), noData);
}
}  // namespace

TEST(ColorEval, Channels) {
  EXPECT_EQ(ColorRed(0x00332211), 0x11);
  EXPECT_EQ(ColorGreen(0x00332211), 0x22);
  EXPECT_EQ(ColorBlue(0x00332211), 0x33);
  EXPECT_EQ(composeColor(0x11, 0x22, 0x33), 0x00332211);
  // The conversion swaps red and blue and leaves green in place: 0x0000FF becomes 0xFF0000, which
  // is 16711680.
  EXPECT_EQ(toHostColor(kRed), 16711680);
  EXPECT_EQ(toHostColor(kBlue), 255);
  EXPECT_EQ(toHostColor(kGreen), 65280);
  EXPECT_EQ(fromHostColor(0x112233), 0x00332211);
  EXPECT_EQ(fromHostColor(0x7F112233), 0x00332211) << "bits above the colour are dropped";
}

// At one half the shapes are easy to tell apart: 0.25 is the square, 0.7071 the square root and
// 0.0625 the fourth power.
TEST(ColorEval, ShapeFractionAtHalf) {
  EXPECT_FLOAT_EQ(ShapeFraction(kLin, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ShapeFraction(kLog, 0.5f), 0.25f);
  EXPECT_NEAR(ShapeFraction(kExp, 0.5f), 0.7071f, 1e-4);
  EXPECT_FLOAT_EQ(ShapeFraction(kLogPlus, 0.5f), 0.0625f);
  EXPECT_NEAR(ShapeFraction(kExpPlus, 0.5f), 0.8123f, 1e-4);
}

TEST(ColorEval, BlendEndsReturnTheColoursThemselves) {
  const int32_t high = static_cast<int32_t>(0x7F00FF00);  // bits above the colour survive at t = 1
  EXPECT_EQ(BlendColor(kRed, high, 1.0f), high);
  EXPECT_EQ(BlendColor(high, kRed, 0.0f), high);
  EXPECT_EQ(BlendColor(high, kRed, -3.0f), high);
  // A NaN fraction gives the first colour, as a fraction of 0 or below does.
  EXPECT_EQ(BlendColor(kRed, kBlue, std::nanf("")), kRed);
  EXPECT_EQ(BlendColor(kRed, kBlue, 0.5f), 0x00800080);  // 127.5 rounds to even 128
}

TEST(ColorEval, RedToBlueTable) {
  const LutTable lin = {LutEntry::stop(0, kLin, kRed, 0), LutEntry::stop(100, kLin, kBlue, 100)};
  // Same stops, but the first holds its colour up to the next stop: 99.9 is still red, and only
  // 100 itself is blue.
  LutTable none = lin;
  none[0].method = kNone;
  const struct {
    const LutTable* table;
    float value;
    int32_t color;
  } cases[] = {
      {&lin, 50, 0x00800080}, {&lin, 25, composeColor(191, 0, 64)},
      {&lin, 100, kBlue},     {&lin, 100.5f, kNoData},
      {&lin, -0.1f, kNoData}, {&lin, 0, kRed},
      {&none, 0, kRed},       {&none, 99.9f, kRed},
      {&none, 100, kBlue},
  };
  // The walk is held to the same written-out colours, which is what lets the random tests below
  // use it as their reference. At 25 red is 255 * 0.75 = 191.25, giving 191, and blue is 63.75,
  // giving 64.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(evaluatorOf(*c.table).colorAt(c.value), c.color);
    EXPECT_EQ(interpolateByWalk(*c.table, computeStopSpans(*c.table), kNoData, c.value), c.color);
  }
}

TEST(ColorEval, SharedStopsUseTheLaterInterval) {
  const LutTable table = {LutEntry::stop(0, kLin, kRed, 10), LutEntry::stop(10, kNone, kGreen, 10),
                          LutEntry::stop(10, kLin, kBlue, 20), LutEntry::stop(20, kLin, kRed, 20)};
  // Span k lies between entries k - 1 and k, so four entries give indices 0 to 4 and the two outer
  // ones, with no neighbour on one side, are 0.
  const auto spans = computeStopSpans(table);
  EXPECT_FLOAT_EQ(spans[2], 1.0f);  // zero span replaced
  EXPECT_EQ(spans[0], 0.0f);
  EXPECT_EQ(spans[4], 0.0f);
  // Three entries touch 10; the last interval that starts there wins, and at its start the colour
  // is the stop's own.
  EXPECT_EQ(evaluatorOf(table).colorAt(10), kBlue);
}

TEST(ColorEval, OneEntryAndBrokenTables) {
  const LutTable one = {LutEntry::stop(5, kLin, kGreen, 5)};
  EXPECT_EQ(evaluatorOf(one).colorAt(5), kGreen);
  // A single stop covers its own value and nothing beside it.
  EXPECT_EQ(evaluatorOf(one).colorAt(6), kNoData);
  EXPECT_EQ(evaluatorOf({}).colorAt(0), kNoData);

  LutTable shortFile = {LutEntry::stop(0, kLin, kRed, 0), LutEntry{}};
  shortFile[1].filled = false;  // a row a short file left empty
  EXPECT_EQ(evaluatorOf(shortFile).colorAt(0.5f), kNoData);
  EXPECT_EQ(evaluatorOf(shortFile).colorAt(-1), kNoData);

  LutTable badCode = {LutEntry::stop(0, kLin, kRed, 0), LutEntry::stop(10, kLin, kBlue, 10)};
  badCode[0].method = 9;
  // Expecting 0 rather than the no-data colour separates a code that converts but is unknown from
  // one that can't be converted at all.
  EXPECT_EQ(evaluatorOf(badCode).colorAt(5), 0);  // an unknown code gives black
  badCode[0].method = -1;
  EXPECT_EQ(evaluatorOf(badCode).colorAt(5), 0);
  badCode[0].method = 1e9;
  EXPECT_EQ(evaluatorOf(badCode).colorAt(5), kNoData);  // one that does not convert fails
  // The method is made valid again so that the colour, too large for 32 bits, is the only cause of
  // the failure.
  badCode[0].method = kLin;
  badCode[1].color = 1e12;
  EXPECT_EQ(evaluatorOf(badCode).colorAt(5), kNoData);
}

// The binary search of an ascending table, and the two-stop path of the commonest one, must give
// exactly the walk's colour for every value.
TEST(ColorEval, BisectionMatchesTheWalk) {
  // A fixed seed gives the same tables on every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 250; ++round) {
    // The first 50 rounds have exactly two stops to exercise the short path; later ones have 1 to
    // 40.
    const int m = round < 50 ? 2 : 1 + static_cast<int>(random() % 40);
    std::vector<float> values(m);
    std::uniform_int_distribution<int> step(0, 3);  // zero steps make shared stops
    float v = -20;
    // Steps are multiples of 0.75, which floats hold exactly here, so stops that meet are truly
    // equal and the probes, 0.125 apart, land exactly on stops.
    for (auto& x : values) x = (v += static_cast<float>(step(random)) * 0.75f);
    LutTable table;
    for (int k = 0; k < m; ++k)
      table.push_back(LutEntry::stop(values[k], static_cast<uint8_t>(random() % 6),
                                     static_cast<int32_t>(random() & 0xFFFFFF), values[k]));
    const auto spans = computeStopSpans(table);
    const LutEvaluator evaluator(table, spans, kNoData);
    // Without this the comparison could pass with the search never used.
    ASSERT_TRUE(evaluator.searchesByBisection());
    for (float probe = values.front() - 2; probe <= values.back() + 2; probe += 0.125f) {
      ASSERT_EQ(evaluator.colorAt(probe), interpolateByWalk(table, spans, kNoData, probe))
          << "round " << round << " value " << probe;
    }
    for (float stop : values) ASSERT_EQ(evaluator.colorAt(stop), interpolateByWalk(table, spans, kNoData, stop));
  }
}

// Whatever the items hold (unfilled entries, codes and colours that do not convert, stops out of
// order), the evaluator gives the walk's colour.
TEST(ColorEval, AnyTableMatchesTheWalk) {
  std::mt19937 random(777);
  // 1e39 is beyond the range of a float, and -0.0 compares equal to 0 though its sign bit differs.
  const double values[] = {0, 0, 1, -1, 2.5, 10, 1e39, -0.0};
  const double methods[] = {0, 1, 2, 3, 4, 5, 5, 6, -1, 2.5, 1e9};
  // 2147483647.6 lies between the largest 32-bit integer and the next whole number, so it tests
  // whether both sides agree on rounding at the limit.
  const double colors[] = {0, 255, 65280, 16777215, -1, 2147483647.6, 1e12};
  auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };
  for (int round = 0; round < 3000; ++round) {
    LutTable table;
    const int m = static_cast<int>(random() % 6);
    for (int k = 0; k < m; ++k)
      table.push_back(LutEntry{pick(values), pick(methods), pick(colors), 0, random() % 10 != 0});
    // About half the tables are sorted, so ascending input with bad items is tried as well as
    // stops in random order.
    if (random() % 2) std::sort(table.begin(), table.end(), [](auto& a, auto& b) { return a.value < b.value; });
    auto spans = computeStopSpans(table);
    if (random() % 10 == 0) spans.pop_back();  // a holder that kept too few spans
    const LutEvaluator evaluator(table, spans, kNoData);
    for (float probe : {-2.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 2.0f, 2.5f, 5.0f, 10.0f, 11.0f, std::nanf("")})
      ASSERT_EQ(evaluator.colorAt(probe), interpolateByWalk(table, spans, kNoData, probe))
          << "round " << round << " value " << probe;
  }
}

// The stop at 20 follows the one at 50, so halving the table could miss the interval the walk
// picks; the evaluator must notice this and give up the search.
TEST(ColorEval, UnorderedTableIsWalked) {
  const LutTable table = {LutEntry::stop(0, kLin, kRed, 0), LutEntry::stop(50, kNone, kGreen, 0),
                          LutEntry::stop(20, kLin, kBlue, 0)};
  const auto spans = computeStopSpans(table);
  const LutEvaluator evaluator(table, spans, kNoData);
  EXPECT_FALSE(evaluator.searchesByBisection());
  for (float v : {-1.0f, 0.0f, 10.0f, 20.0f, 30.0f, 50.0f, 60.0f})
    EXPECT_EQ(evaluator.colorAt(v), interpolateByWalk(table, spans, kNoData, v)) << v;
}

}  // namespace tintora
