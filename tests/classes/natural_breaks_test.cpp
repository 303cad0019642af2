#include "classes/natural_breaks.h"

#include <gtest/gtest.h>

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
      const double v = round % 3 == 0 ? uniform(random) : round % 3 == 1 ? skewed(random) : std::floor(uniform(random) / 50) * 50 + uniform(random) / 1000;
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
