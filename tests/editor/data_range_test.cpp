#include "editor/data_range.h"

#include <gtest/gtest.h>

#include <string>

#include "util/runtime_error.h"

namespace tintora {
namespace {

OrderedValues pairsOf(std::initializer_list<std::pair<double, double>> rows) {
  OrderedValues pairs;
  for (const auto& [value, count] : rows) {
    pairs.values.push_back(value);
    pairs.counts.push_back(count);
  }
  return pairs;
}

TEST(DataRange, TheScaleHasMarginsBesideTheRangeAndRoomBelowTheCounts) {
  DataRange range;
  EXPECT_EQ(range.maxCount(), -9999999.0f);
  range.takePairs(pairsOf({{0, 1}, {100, 100}, {200, 50}}));
  EXPECT_EQ(range.dataMin(), 0);
  EXPECT_EQ(range.dataMax(), 200);
  EXPECT_EQ(range.maxCount(), 100);
  EXPECT_EQ(range.dataValues(), (std::vector<float>{0, 100, 200}));
  ASSERT_EQ(range.distribution().size(), 3u);
  EXPECT_EQ(range.distribution()[1].count, 100);
  const GraphScale& s = range.graphScale();
  EXPECT_EQ(s.left, -5);
  EXPECT_EQ(s.left + s.width, 205);
  EXPECT_EQ(s.top, 110);
  EXPECT_FLOAT_EQ(s.top + s.height, -20);
}

// A value or a count past the float range, anywhere in the columns, leaves everything as it was.
TEST(DataRange, ANumberPastTheFloatRangeChangesNothing) {
  for (const OrderedValues& bad : {pairsOf({{5, 1}, {1e39, 1}}), pairsOf({{5, 1}, {6, -1e300}})}) {
    DataRange range;
    range.takePairs(pairsOf({{0, 1}, {200, 50}}));
    EXPECT_THROW(range.takePairs(bad), RuntimeError);
    EXPECT_EQ(range.dataMax(), 200);
    EXPECT_EQ(range.maxCount(), 50);
    EXPECT_EQ(range.dataValues(), (std::vector<float>{0, 200}));
  }
}

TEST(DataRange, DegenerateDataKeepsAUsableScale) {
  const struct {
    std::vector<ValueCount> groups;
    float min, max;
  } widened[] = {
      {{{42, 3}}, 41.58f, 42.42f},  // one value: 1 % on each side
      {{{0, 3}}, -1, 1},            // one unit around 0
      {{{-50, 1}}, -50.5f, -49.5f},
  };
  for (const auto& c : widened) {
    SCOPED_TRACE(c.groups[0].value);
    DataRange range;
    range.takeGroups({c.groups, 3});
    EXPECT_FLOAT_EQ(range.dataMin(), c.min);
    EXPECT_FLOAT_EQ(range.dataMax(), c.max);
    EXPECT_GT(range.graphScale().width, 0);
  }

  DataRange range;
  range.takeGroups({{{3, 2}, {9, 5}}, 5});
  range.takeGroups({{}, 0});  // nothing left: the range and the vertical scale stay
  EXPECT_TRUE(range.dataValues().empty());
  EXPECT_TRUE(range.distribution().empty());
  EXPECT_EQ(range.dataMin(), 3);
  EXPECT_EQ(range.dataMax(), 9);
  EXPECT_EQ(range.maxCount(), 5);

  range.takePairs(pairsOf({{0, 0}, {0, 0}}));  // counts of 0 and a range of 0
  EXPECT_GT(range.graphScale().width, 0);
  EXPECT_FLOAT_EQ(range.graphScale().height, -1.3f);  // scaled as if for a count of one
}

}  // namespace
}  // namespace tintora
