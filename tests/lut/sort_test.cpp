#include "lut/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tintora {
namespace {

std::vector<double> organPipe(int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = i < n / 2 ? i : n - i;
  return v;
}

TEST(Sort, EveryShapeComesOutAscending) {
  std::mt19937 random(3);
  std::vector<double> shuffled(500);
  for (auto& v : shuffled) v = std::uniform_int_distribution<int>(-50, 50)(random);
  std::vector<double> ascending(200), descending(200);
  for (int i = 0; i < 200; ++i) ascending[i] = i, descending[i] = 200 - i;
  const struct {
    const char* name;
    std::vector<double> values;
  } cases[] = {{"random with repeats", shuffled},
               {"ascending", ascending},
               {"descending", descending},
               {"all equal", std::vector<double>(300, 7.5)},
               {"organ-pipe", organPipe(5001)},
               {"13 entries", {5, 3, 9, 1, 1, 0, -2, 8, 7, 6, 4, 2, 3}},
               {"14 entries", {5, 3, 9, 1, 1, 0, -2, 8, 7, 6, 4, 2, 3, 11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values = c.values;
    SortRange(values, 0, static_cast<int32_t>(values.size()) - 1);
    std::vector<double> expected = c.values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(values, expected);
  }
}

TEST(Sort, TouchesOnlyTheRangePassed) {
  std::vector<double> values(25);
  for (int i = 0; i < 25; ++i) values[i] = 100 - i;
  const std::vector<double> before = values;
  SortRange(values, 5, 20);
  EXPECT_TRUE(std::is_sorted(values.begin() + 5, values.begin() + 21));
  EXPECT_TRUE(std::equal(values.begin(), values.begin() + 5, before.begin()));
  EXPECT_TRUE(std::equal(values.begin() + 21, values.end(), before.begin() + 21));

  std::vector<double> unchanged = {3, 2, 1};
  SortRange(unchanged, 1, 1);
  SortRange(unchanged, 2, 0);
  EXPECT_EQ(unchanged, (std::vector<double>{3, 2, 1}));
}

TEST(Sort, PartitionTakesTheMiddlePivot) {
  // Middle of 0..4 is index 2 (value 5): smaller entries to its left, larger to its right.
  std::vector<double> values = {9, 1, 5, 7, 2};
  const int32_t p = PartitionRange(values, 0, 4);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(values[2], 5);
  EXPECT_LT(std::max(values[0], values[1]), 5);
  EXPECT_GT(std::min(values[3], values[4]), 5);
}

TEST(Sort, InsertionStepKeepsEqualEntriesInOrder) {
  // -0 and 0 compare equal: the insertion step must not swap them.
  std::vector<double> values = {1, -0.0, 0.0, -1};
  InsertionSortRange(values, 0, 3);
  EXPECT_EQ(values[0], -1);
  EXPECT_TRUE(std::signbit(values[1]));
  EXPECT_FALSE(std::signbit(values[2]));
}

}  // namespace
}  // namespace tintora
