#include "editor/data_range.h"

#include <gtest/gtest.h>

#include <string>

#include "util/runtime_error.h"

namespace tintora {
namespace {

CellTable pairsOf(std::initializer_list<std::pair<double, double>> rows) {
  CellTable pairs(1, static_cast<int>(rows.size()), 1, 2);
  int i = 1;
  for (const auto& [value, count] : rows) {
    pairs.at(i, 1) = Cell(value);
    pairs.at(i++, 2) = Cell(count);
  }
  return pairs;
}

TEST(DataRange, TheScaleHasMarginsBesideTheRangeAndRoomBelowTheCounts) {
  DataRange range;
  EXPECT_EQ(range.maxCount(), -9999999.0f);
  range.takePairs(pairsOf({{0, 1}, {100, 100}, {200, 50}}), '.', true);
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

  range.takePairs(pairsOf({{10, 4}, {20, 8}}), '.', false);  // drawn, not recorded
  EXPECT_EQ(range.dataValues(), (std::vector<float>{0, 100, 200}));
  EXPECT_EQ(range.dataMin(), 10);
  EXPECT_EQ(range.maxCount(), 8);
}

TEST(DataRange, ACellThatDoesNotConvertChangesNothing) {
  DataRange range;
  range.takePairs(pairsOf({{0, 1}, {200, 50}}), '.', true);
  CellTable bad = pairsOf({{5, 1}, {6, 1}});
  bad.at(2, 1) = Cell(std::string("ten"));
  EXPECT_THROW(range.takePairs(bad, '.', true), RuntimeError);
  EXPECT_EQ(range.dataMax(), 200);
  EXPECT_EQ(range.dataValues(), (std::vector<float>{0, 200}));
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

  range.takePairs(pairsOf({{0, 0}, {0, 0}}), '.', true);  // counts of 0 and a range of 0
  EXPECT_GT(range.graphScale().width, 0);
  EXPECT_FLOAT_EQ(range.graphScale().height, -1.3f);  // scaled as if for a count of one
}

}  // namespace
}  // namespace tintora
