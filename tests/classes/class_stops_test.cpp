#include "classes/class_stops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "classes/class_colours.h"
#include "editor/data_range.h"
#include "editor/interval_counts.h"

namespace tintora {
namespace {

// Skewed, tied and negative values, as floats (the editor's values).
ClassData sample(double shift) {
  std::mt19937 random(20);
  std::lognormal_distribution<float> skewed(1.0f, 1.2f);
  std::vector<ClassValue> pairs;
  for (int i = 0; i < 400; ++i) pairs.push_back({skewed(random) - 2.0f + static_cast<float>(shift), static_cast<double>(1 + random() % 4)});
  for (float tie : {0.0f, 1.0f, 1.0f, 3.5f}) pairs.push_back({tie + static_cast<float>(shift), 30});
  return ClassData(pairs);
}

// The classes' counts are what the editor's own interval counts give for the stops placed, in every
// method: the stops sit between the classes, never on a value of the class below.
TEST(ClassStops, EditorCountsPerIntervalEqualTheClassCounts) {
  for (const MethodInfo& info : classMethods()) {
    const ClassMethod method = info.method;
    // Geometric classes take positive data only.
    const ClassData data = sample(method == ClassMethod::Geometric ? 2.5 : 0);
    std::vector<DataRange::Point> points;
    for (std::size_t i = 0; i < data.size(); ++i)
      points.push_back({static_cast<float>(data.value(i)), static_cast<float>(data.count(i))});
    IntervalCounts counts;
    counts.setData(points);
    for (bool centred : {false, true}) {
      SCOPED_TRACE(std::string(methodName(method)) + (centred ? " centred on 1" : ""));
      ClassParameters p;
      p.method = method;
      p.classes = 6;
      p.width = 2.5;
      p.percentiles = {10, 50, 90};
      p.breaks = {-1, 1, 2, 8};
      if (centred) p.centre = 1;
      const Classification c = classify(data, p);
      ASSERT_TRUE(c.ok()) << c.error;
      const std::vector<float> stops = classStopValues(c, data, static_cast<float>(data.min()), static_cast<float>(data.max()));
      ASSERT_EQ(stops.size(), c.classes.size() + 1);
      EXPECT_EQ(counts.outside(stops), 0);
      for (int i = 0; i < c.classCount(); ++i)
        EXPECT_EQ(counts.inInterval(stops, i), c.classes[static_cast<std::size_t>(i)].count) << "class " << i;
    }
  }
}

TEST(ClassStops, StopsSitMidwayBetweenClassesAndMoveTheEndStops) {
  const ClassData data({{1, 1}, {2, 1}, {4, 1}, {10, 1}});
  ClassParameters p;
  p.method = ClassMethod::Manual;
  p.breaks = {2};  // classes 1..2 and 4..10: the stop midway at 3, not on the bound 2
  const Classification c = classify(data, p);
  EXPECT_EQ(classStopValues(c, data, 0, 20), (std::vector<float>{0, 3, 20}));
  // Pretty bounds 0..10 reach below the end stops at 1..10: the first stop moves to 0.
  ClassParameters pretty;
  pretty.method = ClassMethod::Pretty;
  pretty.classes = 2;
  const Classification pc = classify(data, pretty);
  ASSERT_EQ(pc.bounds, (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(classStopValues(pc, data, 1, 10), (std::vector<float>{0, 7, 10}));

  const LutTable table = classStopTable(classStopValues(c, data, 1, 10), {0x0000FF, 0xFF0000});
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], LutEntry::stop(1, kNone, 0x0000FF, 3));
  EXPECT_EQ(table[1], LutEntry::stop(3, kNone, 0xFF0000, 10));
  EXPECT_EQ(table[2], LutEntry::stop(10, kNone, 0xFF0000, 10));
}

// Neighbouring values one float step apart: the stop is the upper value itself, never the lower, and
// the last class keeps a width, so the editor counts the maximum in it.
TEST(ClassStops, AStopBetweenAdjacentFloatsTakesTheUpperOne) {
  const float low = 1000.0f, high = std::nextafter(low, 2000.0f);
  const ClassData data({{low, 1}, {high, 1}});
  ClassParameters p;
  p.method = ClassMethod::Jenks;
  p.classes = 2;
  const Classification c = classify(data, p);
  EXPECT_EQ(classStopValues(c, data, low, high), (std::vector<float>{low, high, std::nextafter(high, 2000.0f)}));
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

// Random small data and parameters in every method, centred or not: whatever is classed covers every
// object once, the bounds and stops ascend, and the editor's counts per interval are the classes'.
TEST(ClassStops, RandomClassesKeepEveryObjectInItsClass) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 3000; ++round) {
    const double scale = std::pow(10.0, static_cast<int>(random() % 16) - 8);
    const double offset = random() % 3 == 0 ? (unit(random) - 0.5) * 1e6 : 0;
    std::vector<ClassValue> pairs;
    std::vector<DataRange::Point> points;
    for (int i = 0, n = 1 + static_cast<int>(random() % 30); i < n; ++i) {
      double v = offset + (unit(random) - 0.3) * scale;
      if (random() % 4 == 0) v = std::round(v / scale * 4) * scale / 4;
      const float x = static_cast<float>(v);
      const float count = static_cast<float>(1 + random() % 5);
      pairs.push_back({x, count});
      points.push_back({x, count});
    }
    const ClassData data(pairs);
    ClassParameters p;
    p.method = classMethods()[random() % classMethods().size()].method;
    p.classes = 1 + static_cast<int>(random() % 12);
    p.width = scale * unit(random) * 0.5 + 1e-30;
    p.percentiles = {unit(random) * 100, unit(random) * 100};
    p.breaks = {offset + unit(random) * scale, offset + unit(random) * scale};
    p.sigmaStep = random() % 2 ? 1 : 0.5;
    if (random() % 2) p.centre = offset + (unit(random) - 0.5) * scale * 2;
    p.astride = random() % 2;
    const Classification c = classify(data, p);
    if (!c.ok()) continue;
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << methodName(p.method));
    ASSERT_TRUE(std::is_sorted(c.bounds.begin(), c.bounds.end()));
    ASSERT_LE(c.bounds.front(), data.min());
    ASSERT_GE(c.bounds.back(), data.max());
    const std::vector<float> stops = classStopValues(c, data, static_cast<float>(data.min()), static_cast<float>(data.max()));
    ASSERT_TRUE(std::is_sorted(stops.begin(), stops.end()));
    IntervalCounts counts;
    counts.setData(points);
    ASSERT_EQ(counts.outside(stops), 0);
    for (int i = 0; i < c.classCount(); ++i)
      ASSERT_EQ(counts.inInterval(stops, i), c.classes[static_cast<std::size_t>(i)].count) << "class " << i;
    ASSERT_EQ(classColours(c, ColourSource{}, false).colours.size(), c.classes.size());
  }
}

}  // namespace
}  // namespace tintora
