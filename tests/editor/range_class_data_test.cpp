#include "editor/range_class_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tintora {
namespace {

// The histogram read in place from the range is the one of its ClassData: the same bins and counts
// where values merge as floats, counts are not above zero or not finite, -0 meets 0, the values come
// out of order, or there are none.
TEST(RangeHistogram, IsTheHistogramOfTheRangesClassData) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> many, manyCounts;
  for (int i = 0; i < 5000; ++i) {
    many.push_back(i * 0.37 - 300);
    manyCounts.push_back(1 + i % 5 + (i % 11 == 0 ? 0.25 : 0));
  }
  const struct {
    const char* what;
    std::vector<double> values, counts;
    bool groups = false;  // through takeGroups, which keeps the order given
  } cases[] = {
      {"5000 values", many, manyCounts},
      {"doubles that become one float", {1.0, 1.0 + 1e-12, 1.0 + 2e-12, 2, 3, 4}, {1, 2.5, 3, 4, 5, 6}},
      {"counts of zero, below zero and infinite", {0, 1, 2, 3, 4, 5, 6}, {0, 3, -2, 1, inf, 2, 8}},
      {"-0 and 0", {-1, -0.0, 0.0, 5}, {1, 2, 3, 4}},
      {"one value", {7}, {3}},
      {"no object", {1, 2}, {0, 0}},
      {"most objects on one value", {0, 5, 10}, {1, 1000, 1}},
      {"quartiles where a running count meets the position", {0, 1000, 2000}, {25000, 50000, 25000}},
      {"out of order", {5, 1, 3, 2, 9}, {1, 2, 3, 4, 5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataRange range;
    if (c.groups) {
      ValueGroups groups;
      for (std::size_t i = 0; i < c.values.size(); ++i)
        groups.groups.push_back({static_cast<float>(c.values[i]), static_cast<float>(c.counts[i])});
      groups.maxCount = 5;
      range.takeGroups(groups);
    } else {
      range.takePairs(OrderedValues{c.values, c.counts});
    }
    const ValueHistogram expected = valueHistogram(classDataOf(range));
    const ValueHistogram got = rangeHistogram(range);
    EXPECT_EQ(got.counts, expected.counts);
    EXPECT_EQ(got.min, expected.min);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_FALSE(got.log);
  }
}

}  // namespace
}  // namespace tintora
