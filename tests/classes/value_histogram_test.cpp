#include "classes/value_histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace tintora {
namespace {

ClassData evenData(int values, double count) {
  std::vector<ClassValue> pairs;
  for (int i = 0; i < values; ++i) pairs.push_back({double(i), count});
  return ClassData(pairs);
}

// Bin counts worked out by hand: 0..9999 have IQR 4999.5 and n^(1/3) 21.54, so 22 bins; 0..99 alone
// would have 5, raised to 10; the same 100 values with 100 objects each are 10000 objects, 22 bins.
TEST(ValueHistogram, FreedmanDiaconisBinsWeightedByTheCountsAndKeptBetween10And200) {
  const struct {
    const char* what;
    ClassData data;
    int bins;
  } cases[] = {
      {"0..9999 once each", evenData(10000, 1), 22},
      {"0..99 once each", evenData(100, 1), 10},
      {"0..99 100 times each", evenData(100, 100), 22},
      {"most objects on one value", ClassData({{0, 1}, {5, 1000}, {10, 1}}), 200},
      {"one value", ClassData({{7, 3}}), 10},
      {"no data", ClassData(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(freedmanDiaconisBins(c.data), c.bins);
  }
}

TEST(ValueHistogram, EveryObjectFallsInOneBinTheEdgesGoingUp) {
  // 10 bins of width 1 over 0..10: 3 on the inner edge 3 go to bin 3, the maximum to the last bin.
  const ClassData data({{0, 2}, {2.5, 1}, {3, 4}, {9.99, 1}, {10, 5}});
  ASSERT_EQ(freedmanDiaconisBins(data), 10);
  const ValueHistogram h = valueHistogram(data);
  EXPECT_EQ(h.min, 0);
  EXPECT_EQ(h.width, 1);
  const std::vector<double> expected = {2, 0, 1, 4, 0, 0, 0, 0, 0, 6};
  EXPECT_EQ(h.counts, expected);
  EXPECT_EQ(h.largestCount(), 6);

  const ValueHistogram single = valueHistogram(ClassData({{200, 3}}));
  ASSERT_EQ(single.bins(), 10);
  EXPECT_DOUBLE_EQ(single.lowerEdge(0), 198);
  EXPECT_EQ(single.counts[5], 3) << "a single value sits in the middle bin";
}

// On a log axis the bins are equal in log10: four decades of values 1..10^4, one object per power
// of 10^(1/8), fill every bin alike instead of one bin holding almost all.
TEST(ValueHistogram, LogBinsAreEqualOnALogAxis) {
  std::vector<ClassValue> pairs;
  for (int i = 0; i <= 32; ++i) pairs.push_back({std::pow(10.0, i / 8.0), 1});
  const ClassData data(pairs);
  const ValueHistogram linear = valueHistogram(data), logs = valueHistogram(data, true);
  EXPECT_GT(linear.counts.front(), 0.6 * data.total()) << "linear bins lump the low decades";
  ASSERT_TRUE(logs.log);
  EXPECT_DOUBLE_EQ(logs.lowerEdge(0), 1);
  EXPECT_NEAR(logs.lowerEdge(logs.bins()), 1e4, 1e-8);
  EXPECT_LT(logs.largestCount(), 0.2 * data.total());
  EXPECT_FALSE(valueHistogram(ClassData({{-1, 1}, {5, 1}}), true).log) << "no log bins for values at or below 0";
}

}  // namespace
}  // namespace tintora
