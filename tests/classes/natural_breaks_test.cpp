#include "classes/natural_breaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "support/natural_breaks_plain.h"

namespace tintora {
namespace {

// Divide and conquer over the arg-min finds the partition the plain programme finds, on distinct,
// tied-count and clustered data.
TEST(NaturalBreaks, DivideAndConquerGivesThePlainProgrammesPartition) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(0, 1000);
  std::exponential_distribution<double> skewed(0.01);
  for (int round = 0; round < 12; ++round) {
    std::vector<ClassValue> pairs;
    const int m = 50 + round * 40;
    for (int i = 0; i < m; ++i) {
      const double v = round % 3 == 0   ? uniform(random)
                       : round % 3 == 1 ? skewed(random)
                                        : std::floor(uniform(random) / 50) * 50 + uniform(random) / 1000;
      pairs.push_back({v, static_cast<double>(1 + random() % (round % 2 ? 9 : 1))});
    }
    const ClassData data(pairs);
    for (int k : {2, 5, 9}) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", k " << k);
      const NaturalBreaks fast = naturalBreaks(data, k), plain = testing::plainNaturalBreaks(data, k);
      EXPECT_EQ(fast.ends, plain.ends);
      ASSERT_EQ(fast.sdcm.size(), static_cast<std::size_t>(k));
      for (int j = 0; j < k; ++j) EXPECT_NEAR(fast.sdcm[j], plain.sdcm[j], 1e-9 * plain.sdcm[0]);
    }
  }
}

// Exact ties between partitions (evenly spaced whole values, mirrored counts): the earliest split
// wins, as in the plain programme.
TEST(NaturalBreaks, TiesGoToTheEarliestSplitAsInThePlainProgramme) {
  EXPECT_EQ(naturalBreaks(ClassData({{0, 1}, {1, 1}, {3, 1}, {4, 1}}), 3).ends, (std::vector<std::size_t>{1, 2, 4}));
  for (int m : {8, 21, 40}) {
    std::vector<ClassValue> pairs;
    for (int i = 0; i < m; ++i) pairs.push_back({static_cast<double>(i), static_cast<double>(1 + std::min(i, m - 1 - i) % 3)});
    const ClassData data(pairs);
    for (int k : {2, 3, 4, 7}) {
      SCOPED_TRACE(::testing::Message() << m << " values, k " << k);
      EXPECT_EQ(naturalBreaks(data, k).ends, testing::plainNaturalBreaks(data, k).ends);
    }
  }
}

// Skewed data (a long upper tail, so the top classes ask for a few of the highest values alone and
// the lower layers are worked out in several steps), heavy ties (few distinct values, large counts)
// and an offset of 1e9: a table asked for 3 classes, then 12, gives the plain programme's partition
// for every count up to 12.
TEST(NaturalBreaks, ATableGivesThePlainPartitionOfEveryCountOnSkewedTiedAndOffsetData) {
  std::mt19937 random(23);
  std::lognormal_distribution<double> skewed(2, 1.6);
  for (int round = 0; round < 6; ++round) {
    const bool tied = round % 2 == 1;
    const double offset = round >= 4 ? 1e9 : 0;
    std::vector<ClassValue> pairs;
    for (int i = 0; i < 300; ++i) {
      const double v = skewed(random);
      pairs.push_back(
          {(tied ? std::round(v / 4) * 4 : v) + offset, tied ? static_cast<double>(1 + random() % 50) : 1.0});
    }
    const ClassData data(pairs);
    NaturalBreaksTable table(data);
    table.extendTo(3);
    table.extendTo(12);
    for (int k = 1; k <= table.classes(); ++k) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", k " << k);
      EXPECT_EQ(table.breaks(k).ends, testing::plainNaturalBreaks(data, k).ends);
    }
  }
}

// A table asked for k 5, 9, 15, then 5 and 3 again (looked up, or extended from its top layer, which
// was worked out for all the values only) gives what a run for each k alone and the plain programme
// give; a data set offset by 1e9 keeps the partition.
TEST(NaturalBreaks, ATableSteppedThroughKGivesEachKsOptimum) {
  std::mt19937 random(11);
  std::lognormal_distribution<double> skewed(3, 1);
  for (double offset : {0.0, 1e9}) {
    SCOPED_TRACE(offset);
    std::vector<ClassValue> pairs;
    for (int i = 0; i < 400; ++i) pairs.push_back({skewed(random) + offset, static_cast<double>(1 + random() % 9)});
    const ClassData data(pairs);
    NaturalBreaksTable table(data);
    EXPECT_EQ(table.classes(), 1);
    int most = 1;
    for (int k : {5, 9, 15, 5, 3, 16}) {
      SCOPED_TRACE(k);
      table.extendTo(k);
      most = std::max(most, k);
      EXPECT_EQ(table.classes(), most);
      const NaturalBreaks fromTable = table.breaks(k), plain = testing::plainNaturalBreaks(data, k);
      EXPECT_EQ(fromTable.ends, plain.ends);
      EXPECT_EQ(fromTable.ends, naturalBreaks(data, k).ends);
      ASSERT_EQ(fromTable.sdcm.size(), static_cast<std::size_t>(k));
      for (int j = 0; j < k; ++j) EXPECT_NEAR(fromTable.sdcm[j], plain.sdcm[j], 1e-9 * plain.sdcm[0]);
    }
    if (offset == 0) {
      const NaturalBreaksTable unshifted = std::move(table);
      EXPECT_EQ(unshifted.breaks(9).ends, testing::plainNaturalBreaks(data, 9).ends)
          << "a moved table keeps its layers";
    }
  }
  NaturalBreaksTable none{ClassData()};
  none.extendTo(5);
  EXPECT_EQ(none.classes(), 0);
  EXPECT_TRUE(none.breaks(5).ends.empty());
}

TEST(NaturalBreaks, SplitsAtTheWidestGapsOfSmallData) {
  const ClassData data({{1, 1}, {2, 1}, {3, 1}, {10, 1}, {11, 1}, {30, 1}});
  EXPECT_EQ(naturalBreaks(data, 3).ends, (std::vector<std::size_t>{3, 5, 6}));
  EXPECT_EQ(naturalBreaks(data, 1).ends, (std::vector<std::size_t>{6}));
  // More classes than values: one class a value.
  EXPECT_EQ(naturalBreaks(data, 9).ends, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_DOUBLE_EQ(naturalBreaks(data, 3).sdcm[2], 2.0 + 0.5);
}

}  // namespace
}  // namespace tintora
