/*
 * Tests the in-place sort of doubles and the two steps it is built from, partition and insertion,
 * all of which take inclusive first and last indices. Results are compared with std::sort, and
 * then bit for bit with a plain partition and sort written out here as the reference. That
 * reference calls the real InsertionSortRange for short ranges, so a fault there would show on
 * both sides alike; the last test therefore checks the insertion step alone.
 */
#include "lut/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace tintora {
namespace {

// Rises to the middle and falls again: organPipe(6) is 0, 1, 2, 3, 2, 1. The middle entry is the
// largest, which makes a middle pivot split the range as unevenly as it can.
std::vector<double> organPipe(int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = i < n / 2 ? i : n - i;
  return v;
}

TEST(Sort, EveryShapeComesOutAscending) {
  std::mt19937 random(3);
  std::vector<double> shuffled(500);
  // 500 draws from 101 possible values are bound to contain repeats.
  for (auto& v : shuffled) v = std::uniform_int_distribution<int>(-50, 50)(random);
  std::vector<double> ascending(200), descending(200);
  for (int i = 0; i < 200; ++i) ascending[i] = i, descending[i] = 200 - i;
  // The last two cases sit on either side of the insertion limit: with 13 entries hi - lo is 12
  // and insertion does it all, with 14 a partition comes first.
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
  // Strictly descending values make a moved entry visible wherever it lands, so an index one too
  // far at either end fails the comparisons below.
  for (int i = 0; i < 25; ++i) values[i] = 100 - i;
  const std::vector<double> before = values;
  SortRange(values, 5, 20);
  EXPECT_TRUE(std::is_sorted(values.begin() + 5, values.begin() + 21));
  EXPECT_TRUE(std::equal(values.begin(), values.begin() + 5, before.begin()));
  EXPECT_TRUE(std::equal(values.begin() + 21, values.end(), before.begin() + 21));

  std::vector<double> unchanged = {3, 2, 1};
  SortRange(unchanged, 1, 1);
  // A last index below the first is an empty range and must do nothing, just like the single entry
  // above.
  SortRange(unchanged, 2, 0);
  EXPECT_EQ(unchanged, (std::vector<double>{3, 2, 1}));
}

// The rules as they read, with every index tested: the faster routines must leave every entry
// where these do, so equal entries that differ (-0 and 0, NaNs) show any difference.
int32_t plainPartition(std::vector<double>& a, int32_t lo, int32_t hi) {
  const int32_t mid = lo + (hi - lo) / 2;
  const double pivot = a[mid];
  // The pivot is held in a variable and the first entry fills its place, which leaves a[lo] free
  // until the end.
  a[mid] = a[lo];
  int32_t i = lo + 1, j = hi;
  for (;;) {
    while (i < j && a[i] < pivot) ++i;
    while (j >= i && a[j] > pivot) --j;
    // Both scans stop at entries equal to the pivot, so equal entries are swapped too and a run of
    // them is split near its middle.
    if (i >= j) break;
    std::swap(a[i], a[j]);
    ++i;
    --j;
  }
  // Here a[j] is not greater than the pivot, or j is lo itself, so it may move to the front and
  // give its place to the pivot.
  a[lo] = a[j];
  a[j] = pivot;
  return j;
}
void plainSort(std::vector<double>& a, int32_t lo, int32_t hi) {
  while (lo < hi) {
    if (hi - lo <= 12) {
      InsertionSortRange(a, lo, hi);
      return;
    }
    const int32_t p = plainPartition(a, lo, hi);
    // Recursing into the shorter side and looping on the longer keeps the recursion depth within
    // about log2 of the length, even when the splits are bad.
    if (p - lo <= hi - p) {
      plainSort(a, lo, p - 1);
      lo = p + 1;
    } else {
      plainSort(a, p + 1, hi);
      hi = p - 1;
    }
  }
}
// Comparing with == would take -0 for 0 and would find a NaN unequal to itself; comparing bytes
// avoids both.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Sort, PartitionAndSortLeaveEveryEntryWhereTheRulesDo) {
  std::mt19937 random(41);
  const double pool[] = {-0.0, 0.0, 1, 1, 2, -3, 7.5, std::nan("1"), std::nan("2"), 1e300};
  for (int round = 0; round < 4000; ++round) {
    const int n = 2 + static_cast<int>(random() % 300);
    std::vector<double> values(n);
    const bool withNaN = round % 4 == 0;
    // Leaving out the last three entries drops both NaNs, and 1e300 with them.
    for (auto& v : values) v = pool[random() % (withNaN ? std::size(pool) : std::size(pool) - 3)];
    if (round % 3 == 0) std::sort(values.begin(), values.end());  // runs of equal entries, in order
    if (round % 5 == 0) std::reverse(values.begin(), values.end());
    SCOPED_TRACE(round);
    std::vector<double> fast = values, plain = values;
    ASSERT_EQ(PartitionRange(fast, 0, n - 1), plainPartition(plain, 0, n - 1));
    ASSERT_TRUE(sameBits(fast, plain));
    if (withNaN) continue;  // NaNs order nothing, so a sort may go past the depth bound
    fast = values;
    plain = values;
    SortRange(fast, 0, n - 1);
    plainSort(plain, 0, n - 1);
    ASSERT_TRUE(sameBits(fast, plain));
  }
}

TEST(Sort, PartitionTakesTheMiddlePivot) {
  // Middle of 0..4 is index 2 (value 5): smaller entries to its left, larger to its right.
  std::vector<double> values = {9, 1, 5, 7, 2};
  // By plainPartition's steps, 9 fills the pivot's place, is swapped with the 2 at the end, and
  // then 2 moves to the front: the result is {2, 1, 5, 7, 9}.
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
  // The sign bit is the only way to tell the zeros apart here, since EXPECT_EQ would accept either
  // for the other.
  EXPECT_TRUE(std::signbit(values[1]));
  EXPECT_FALSE(std::signbit(values[2]));
}

}  // namespace
}  // namespace tintora
