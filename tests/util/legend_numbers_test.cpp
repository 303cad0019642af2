/*
 * Pins down the numbers of a legend with tables of ranges and expected results. prettyValues spans
 * a range with round, evenly spaced values; barTicks keeps those inside the range and gives the
 * decimals that peopleNumber needs to label them alike. roundestBetween picks a bound between two
 * classes, also with its decimals.
 */
#include "util/legend_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tintora {

// R 4.2's own answers (Debian's r-base-core: print(pretty(c(low, high)), digits = 15)).
TEST(LegendNumbers, PrettyValuesAreRs) {
  const struct {
    double low, high;
    std::vector<double> pretty;
  } cases[] = {
      {0.012, 0.301, {0, 0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35}},
      {140, 1.39772e9, {0, 2e8, 4e8, 6e8, 8e8, 1e9, 1.2e9, 1.4e9}},
      {0, 6.11, {0, 1, 2, 3, 4, 5, 6, 7}},
      {-2.7, 1.3, {-3, -2, -1, 0, 1, 2}},
      {5, 5, {0, 5}},
      {0, 0, {-1, 0}},
      {1e-300, 2e-300, {1e-300, 1.2e-300, 1.4e-300, 1.6e-300, 1.8e-300, 2e-300}},
      {-1e-3, 1e-3, {-1e-3, -5e-4, 0, 5e-4, 1e-3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    const std::vector<double> got = prettyValues(c.low, c.high);
    ASSERT_EQ(got.size(), c.pretty.size());
    // The tolerance scales with the last value: a fixed 1e-12 would accept anything near zero in
    // the 1e-300 row. Where the last value is 0 the match must be exact.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.pretty[i], 1e-12 * std::abs(c.pretty.back()));
  }
}

// The bar's ticks: R's values within the range, labelled with the decimals of their spacing.
TEST(LegendNumbers, BarTicksAreThePrettyValuesWithinTheRange) {
  // For 0.012 to 0.301 the pretty values run from 0 to 0.35; both ends fall outside and go, and
  // the spacing 0.05 gives two decimals, so 0.1 reads 0.10.
  const struct {
    double low, high;
    std::vector<std::string> labels;
  } cases[] = {
      {0.012, 0.301, {"0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},
      {140, 1.39772e9, {"200,000,000", "400,000,000", "600,000,000", "800,000,000", "1,000,000,000",
                        "1,200,000,000"}},
      {0, 6.11, {"0", "1", "2", "3", "4", "5", "6"}},
      {-2.7, 1.3, {"-2", "-1", "0", "1"}},
      {50.621, 53.268, {"51.0", "51.5", "52.0", "52.5", "53.0"}},
  };
  const NumberStyle english{".", ","};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    const LegendTicks ticks = barTicks(c.low, c.high);
    std::vector<std::string> labels;
    for (double value : ticks.values) labels.push_back(peopleNumber(value, ticks.decimals, english));
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(LegendNumbers, TheRoundestBoundBetweenTwoClasses) {
  // The bound lies above the first number and may equal the second: 99 to 1000 gives 1000, and 140
  // to 140.5 gives 140.5, not 140. With no multiple of ten in between, 12 to 19 gives 15. Two
  // equal numbers give that number.
  const struct {
    double above, upTo, bound;
    int decimals;
  } cases[] = {
      {0.0598, 0.0603, 0.06, 2}, {55.467, 57.18, 56, 0},  {0.11, 0.19, 0.15, 2}, {99, 1000, 1000, 0}, {99, 999, 500, 0},
      {12, 19, 15, 0},           {1.21, 1.29, 1.25, 2},   {3, 3, 3, 0},          {0.5, 0.5, 0.5, 1},
      {-0.4, 0.3, 0, 0},         {-7.5, -6.2, -7, 0},     {140, 140.5, 140.5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.above) + " to " + std::to_string(c.upTo));
    // No expected count is negative, so a call that leaves decimals unset fails.
    int decimals = -1;
    EXPECT_DOUBLE_EQ(roundestBetween(c.above, c.upTo, decimals), c.bound);
    EXPECT_EQ(decimals, c.decimals);
  }
}

TEST(LegendNumbers, NumbersForPeople) {
  const NumberStyle german{",", "."}, plain;
  EXPECT_EQ(peopleNumber(1397715000.0), "1397715000");
  EXPECT_EQ(peopleNumber(1397715000.0, german), "1.397.715.000");
  EXPECT_EQ(peopleNumber(0.1), "0.1");
  EXPECT_EQ(peopleNumber(-1234.5, german), "-1.234,5");
  EXPECT_EQ(peopleNumber(-0.0), "0");
  EXPECT_EQ(peopleNumber(999999999999999.0), "999999999999999");
  EXPECT_EQ(peopleNumber(1e15), "1e+15");
  EXPECT_EQ(peopleNumber(0.06, 2, plain), "0.06");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(peopleNumber(-0.001, 2, plain), "0.00");
  EXPECT_EQ(peopleNumber(12345.678, 1, german), "12.345,7");
}

}  // namespace tintora
