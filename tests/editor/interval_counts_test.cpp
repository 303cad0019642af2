#include "editor/interval_counts.h"

#include <gtest/gtest.h>

#include <random>

#include "lut/color_eval.h"

namespace tintora {
namespace {

// The evaluation itself says which interval a value falls in: give interval k the colour k and read
// it back by value.
std::vector<double> bruteForce(const std::vector<DataRange::Point>& points, const std::vector<float>& stops,
                               double& outside) {
  LutTable table;
  for (std::size_t k = 0; k < stops.size(); ++k)
    table.push_back(LutEntry::stop(stops[k], kNone, static_cast<int32_t>(k), stops[k]));
  const LutEvaluator evaluator(table, computeStopSpans(table), -1);
  std::vector<double> counts(stops.size() - 1, 0.0);
  outside = 0;
  const int32_t last = static_cast<int32_t>(stops.size()) - 1;
  for (const auto& p : points) {
    int32_t k = evaluator.colorAt(p.value);
    if (k < 0) {
      outside += p.count;
      continue;
    }
    // The last stop's own value has the last stop's colour: the interval reaching it counts it.
    if (k == last) {
      k = last - 1;
      while (k > 0 && stops[static_cast<std::size_t>(k)] == stops.back()) --k;
    }
    counts[static_cast<std::size_t>(k)] += p.count;
  }
  return counts;
}

TEST(IntervalCounts, AStopsValueBelongsToTheIntervalAboveIt) {
  IntervalCounts counts;
  counts.setData({{1, 2}, {2, 3}, {3, 5}, {4, 7}, {5, 11}});
  EXPECT_EQ(counts.total(), 28);
  const std::vector<float> stops = {2, 3, 3, 5};
  EXPECT_EQ(counts.inInterval(stops, 0), 3);   // 2 only
  EXPECT_EQ(counts.inInterval(stops, 1), 0);   // two stops at 3: the later one takes it
  EXPECT_EQ(counts.inInterval(stops, 2), 23);  // 3, 4 and the last stop's own 5
  EXPECT_EQ(counts.inInterval(stops, 3), 0);   // no interval after the last stop
  EXPECT_EQ(counts.inInterval(stops, -1), 0);
  EXPECT_EQ(counts.outside(stops), 2);  // 1 is below the first stop
  EXPECT_EQ(counts.outside({1.5f, 4.5f}), 13);
  counts.setData({{3, 1}, {1, 1}, {2, -4}});  // out of order, a count below zero
  EXPECT_EQ(counts.total(), 2);
  EXPECT_EQ(counts.inInterval({1, 2, 3}, 0), 1);
}

TEST(IntervalCounts, AgreeWithTheEvaluationOnRandomData) {
  std::mt19937 random(15);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::uniform_int_distribution<int> sizes(1, 40);
    std::vector<DataRange::Point> points;
    float v = std::uniform_int_distribution<int>(-20, 20)(random) * 0.5f;
    for (int i = sizes(random); i > 0; --i) {
      points.push_back({v, static_cast<float>(std::uniform_int_distribution<int>(1, 9)(random))});
      v += std::uniform_int_distribution<int>(1, 4)(random) * 0.5f;
    }
    std::vector<float> stops;
    float s = std::uniform_int_distribution<int>(-24, 10)(random) * 0.5f;
    for (int i = std::uniform_int_distribution<int>(2, 12)(random); i > 0; --i) {
      stops.push_back(s);
      s += std::uniform_int_distribution<int>(0, 6)(random) * 0.5f;  // repeats included
    }
    if (stops.back() == stops.front()) stops.back() += 1;  // the editor's end stops never meet
    IntervalCounts counts;
    counts.setData(points);
    double outside = 0;
    const std::vector<double> expected = bruteForce(points, stops, outside);
    double sum = counts.outside(stops);
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
      EXPECT_EQ(counts.inInterval(stops, static_cast<int>(k)), expected[k]) << "interval " << k;
      sum += counts.inInterval(stops, static_cast<int>(k));
    }
    EXPECT_EQ(counts.outside(stops), outside);
    EXPECT_EQ(sum, counts.total()) << "every object is counted once";
  }
}

TEST(IntervalCounts, EveryValueOfTheLargestTableInItsOwnInterval) {
  std::vector<DataRange::Point> points;
  std::vector<float> stops;
  for (int i = 0; i < 32767; ++i) {
    points.push_back({static_cast<float>(i), static_cast<float>(i % 5 + 1)});
    stops.push_back(static_cast<float>(i));
  }
  IntervalCounts counts;
  counts.setData(points);
  for (int k = 0; k < 32765; ++k) ASSERT_EQ(counts.inInterval(stops, k), k % 5 + 1) << k;
  EXPECT_EQ(counts.inInterval(stops, 32765), 32765 % 5 + 1 + 32766 % 5 + 1);  // with the last stop's value
  EXPECT_EQ(counts.outside(stops), 0);
}

}  // namespace
}  // namespace tintora
