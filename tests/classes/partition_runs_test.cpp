/*
 * Checks partitions of sorted values into k runs against an exhaustive search, then the classes
 * that classify builds. A partition is a list of end indices, each one past the last value of its
 * run, the final one being the number of values. One cost callback prices both the search's
 * candidates and, through costOf, the tested ends, so costs are compared and not the choice
 * between equally good partitions.
 */
#include "classes/partition_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "classes/classification.h"
#include "classes/data_reader.h"
#include "support/build_paths.h"

namespace tintora {
namespace {

// Every partition of m values into k runs, the least cost and the first partition reaching it (the
// runs' costs summed in order of the ends, as a person would check them).
struct Best {
  // Stays infinite, with ends empty, when no partition is possible: k greater than m, or an
  // infinite run in each candidate.
  long double cost = std::numeric_limits<long double>::infinity();
  std::vector<std::size_t> ends;
};
Best bruteForce(std::size_t m, int k, const std::function<long double(std::size_t, std::size_t)>& cost) {
  Best best;
  std::vector<std::size_t> ends;
  // Picks the end of one run, then calls itself for the others, taking each end back off
  // afterwards; m = 4 with k = 2 tries {1, 4}, {2, 4} and {3, 4}.
  std::function<void(std::size_t, int, long double)> walk = [&](std::size_t from, int left, long double sum) {
    if (left == 1) {
      const long double total = sum + cost(from, m);
      ends.push_back(m);
      // The margin keeps rounding noise from replacing an earlier partition of the same cost.
      if (total < best.cost - 1e-9L * std::fabs(total)) best = {total, ends};
      ends.pop_back();
      return;
    }
    // Leaves at least one value for each later run: with m = 5, left = 3 and from = 0, to stops at
    // 3.
    for (std::size_t to = from + 1; to + static_cast<std::size_t>(left - 1) <= m; ++to) {
      ends.push_back(to);
      walk(to, left - 1, sum + cost(from, to));
      ends.pop_back();
    }
  };
  if (static_cast<std::size_t>(k) <= m) walk(0, k, 0);
  return best;
}

// Squared distance of a run's objects from the equal share: with 12 objects and k = 3 a run of 6
// costs (6 - 4)^2 = 4.
long double countCost(const ClassData& data, int k, std::size_t from, std::size_t to) {
  const long double off = static_cast<long double>(data.countBefore(to)) - data.countBefore(from) - data.total() / k;
  return off * off;
}

// Count-weighted squared deviation from the run's mean: values 1 and 4 with counts 2 and 1 have
// mean 2 and cost 2 x 1 + 1 x 4 = 6. A run below minCount costs infinity, which rules out any
// partition holding it.
long double spreadCost(const ClassData& data, double minCount, std::size_t from, std::size_t to) {
  long double w = 0, s = 0;
  for (std::size_t i = from; i < to; ++i) w += data.count(i), s += data.count(i) * data.value(i);
  if (w < minCount) return std::numeric_limits<long double>::infinity();
  long double q = 0;
  for (std::size_t i = from; i < to; ++i) q += data.count(i) * std::pow(data.value(i) - s / w, 2);
  return q;
}

long double costOf(const std::vector<std::size_t>& ends, const std::function<long double(std::size_t, std::size_t)>& cost) {
  long double total = 0;
  std::size_t from = 0;
  for (std::size_t end : ends) total += cost(from, end), from = end;
  return total;
}

// Small data, tied counts among them: the exact optimum of every k, as brute force finds it.
TEST(PartitionRuns, EqualCountAndLeastObjectsReachTheBruteForceOptimum) {
  std::mt19937 random(32);
  std::uniform_real_distribution<double> uniform(0, 100);
  for (int round = 0; round < 40; ++round) {
    std::vector<ClassValue> pairs;
    // m from 3 to 12 keeps the search small: at most 462 partitions, for 12 values in 6 runs.
    const int m = 3 + round % 10;
    for (int i = 0; i < m; ++i) pairs.push_back({uniform(random), static_cast<double>(1 + random() % (round % 3 ? 12 : 2))});
    const ClassData data(pairs);
    for (int k = 1; k <= std::min(m, 6); ++k) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", k " << k);
      auto byCount = [&](std::size_t a, std::size_t b) { return countCost(data, k, a, b); };
      const std::vector<std::size_t> ends = equalCountEnds(data, k);
      ASSERT_EQ(ends.size(), static_cast<std::size_t>(k)) << "never fewer runs than asked while there are values";
      EXPECT_NEAR(static_cast<double>(costOf(ends, byCount)), static_cast<double>(bruteForce(data.size(), k, byCount).cost), 1e-9);

      // k times least cannot exceed the total, yet large single counts can still leave no valid
      // partition, and then the function has to return no ends.
      const double least = std::floor(data.total() / (k + 1));
      auto bySpread = [&](std::size_t a, std::size_t b) { return spreadCost(data, least, a, b); };
      const Best best = bruteForce(data.size(), k, bySpread);
      const std::vector<std::size_t> held = naturalBreakEndsWithMinimum(data, k, least);
      if (std::isinf(best.cost)) {
        EXPECT_TRUE(held.empty());
        continue;
      }
      ASSERT_EQ(held.size(), static_cast<std::size_t>(k));
      EXPECT_NEAR(static_cast<double>(costOf(held, bySpread)), static_cast<double>(best.cost), 1e-9 * (1 + static_cast<double>(best.cost)));
    }
  }
}

// Ties make type-7 quantiles uneven: on the county unemployment rates at k = 9 the quantile classes
// are 1812 off an equal share (summed squares of the objects), the exact equal counts 552.
TEST(PartitionRuns, EqualCountsOnTheCountyRates) {
  const ClassData data =
      readClassDataFile(std::string(TINTORA_TEST_DATA) + "/../../data/us-unemployment/unemployment.tsv",
                        DataReadOptions{"rate", std::nullopt})
          .data;
  // The 9 here has to match p.classes below, and the expected sums belong to this data file.
  auto offShare = [&](const Classification& c) {
    double sum = 0;
    for (const ClassInterval& ci : c.classes) sum += std::pow(ci.count - data.total() / 9, 2);
    return sum;
  };
  ClassParameters p;
  p.classes = 9;
  p.method = ClassMethod::Quantile;
  const Classification quantiles = classify(data, p);
  p.method = ClassMethod::EqualCount;
  const Classification equal = classify(data, p);
  ASSERT_EQ(equal.classCount(), 9);
  EXPECT_NEAR(offShare(quantiles), 1812, 1);
  EXPECT_NEAR(offShare(equal), 552, 1);
}

TEST(PartitionRuns, TooFewObjectsForTheLeastGiveFewerClassesWithANote) {
  ClassParameters p;
  p.method = ClassMethod::Jenks;
  p.classes = 4;
  p.minCount = 3;
  // Seven objects: at most two classes of three.
  const Classification c = classify(ClassData({{1, 1}, {2, 1}, {3, 1}, {10, 1}, {11, 1}, {12, 1}, {40, 1}}), p);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.bounds, (std::vector<double>{1, 10, 40}));  // {1 2 3 10} {11 12 40}: 592 against 634.75
  ASSERT_FALSE(c.notes.empty());
  EXPECT_EQ(c.notes.front(), "2 classes for the 4 asked: no more classes can each hold at least 3 objects.");
  // Two objects cannot reach 8, yet one class remains: the minimum lowers the number of classes to
  // one, not to none.
  p.minCount = 8;
  EXPECT_EQ(classify(ClassData({{1, 1}, {2, 1}}), p).classCount(), 1);
}

}  // namespace
}  // namespace tintora
