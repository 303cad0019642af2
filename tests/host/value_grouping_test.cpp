/*
 * Feeds the three initialisers a flat list, a grid and value/count pairs, and checks what each
 * leaves in the editor: the distinct values, their counts, the data range and the stops. They
 * treat no-data differently: the flat list drops it, while the grid puts a neighbouring value in
 * its place. Calls within a test share one editor, so a later call also has to replace or keep
 * what the earlier one left.
 */
#include "host/value_grouping.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/editor_fixture.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

using ValueModes = testing::EditorFixture;
using testing::valuesOf;

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;

// Rounding comes before the no-data test: with no-data 4, both 3.5s round to 4 and drop out,
// leaving 2 and 7 with one each.
TEST_F(ValueModes, StraightArrayIsGroupedByRoundedValue) {
  const struct {
    std::vector<double> values;
    int32_t noData;
    std::vector<float> distinct;
    float maxCount;
  } cases[] = {
      {{7, 3.5, 2.5, 3.5}, -1, {2, 4, 7}, 2},  // halves to the even neighbour
      {{7, 3.5, 2.5, 3.5}, 4, {2, 7}, 1},
      {{5, 1, 3, 2}, -1, {1, 2, 3, 5}, 1},
  };
  for (const auto& c : cases) {
    // A copy, since the initialiser sorts the list it is given and the cases are const.
    std::vector<double> values = c.values;
    InitFromStraightArray(editor, values, c.noData);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));  // the caller's list is sorted in place
    EXPECT_EQ(editor.range().dataValues(), c.distinct);
    EXPECT_EQ(editor.maxCount(), c.maxCount);
    EXPECT_EQ(editor.dataMin(), c.distinct.front());
    EXPECT_EQ(editor.dataMax(), c.distinct.back());
  }
  // 2.5 becomes 2 and both 3.5s become 4, so entry 1 is the value 4 with a count of 2.
  std::vector<double> withCounts = {2.5, 3.5, 3.5, 7};
  InitFromStraightArray(editor, withCounts, -1);
  ASSERT_EQ(editor.range().distribution().size(), 3u);
  EXPECT_EQ(editor.range().distribution()[1].count, 2);
}

// The distinct values sort to -1, 3, 5, 9. The -1 at the low end takes the 3 beside it, hence 3
// twice and a minimum of 3. Both 5 and 9 occur twice, so the highest count is 2.
TEST_F(ValueModes, StdArrayReplacesNoDataAtTheEnds) {
  CellTable grid(0, 1, 0, 2);
  const double cells[2][3] = {{-1, 5, 9}, {5, 3, 9.0000001}};  // 9.0000001 prints as 9: one value
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) grid.at(r, c) = Cell(cells[r][c]);
  InitFromStdArray(editor, grid, -1);
  EXPECT_EQ(editor.range().dataValues(), (std::vector<float>{3, 3, 5, 9}));
  EXPECT_EQ(editor.dataMin(), 3);
  EXPECT_EQ(editor.dataMax(), 9);
  EXPECT_EQ(editor.maxCount(), 2);
  EXPECT_EQ(received, 1);
}

// The end stops move to the data's -10 and 300 and stay black and white; the stops added at 50 and
// 150 lie between them and survive.
TEST_F(ValueModes, InitialisersKeepAddedStopsBetweenTheNewEnds) {
  release(50);
  release(150);
  std::vector<double> values = {-10, 300, 300};
  InitFromStraightArray(editor, values, -1);
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{-10, 50, 150, 300}));
  EXPECT_EQ(editor.row(0).GetColor(), kBlack);
  EXPECT_EQ(editor.row(3).GetColor(), kWhite);
  EXPECT_EQ(editor.dragIndex(), -1);
}

TEST_F(ValueModes, DegenerateDataKeepsAUsableRange) {
  std::vector<double> single = {42, 42, 42};
  InitFromStraightArray(editor, single, -1);
  EXPECT_EQ(editor.range().dataValues(), std::vector<float>{42});
  EXPECT_LT(editor.dataMin(), 42);  // widened around the value
  EXPECT_GT(editor.dataMax(), 42);
  EXPECT_GT(editor.range().graphScale().width, 0);
  // The widened range leaves room for a third stop at the value itself.
  release(42);
  EXPECT_EQ(editor.rowCount(), 3);

  std::vector<double> onlyNoData = {-1, -1};
  const float min = editor.dataMin(), max = editor.dataMax();
  InitFromStraightArray(editor, onlyNoData, -1);  // nothing left: the range stays, no distribution
  EXPECT_TRUE(editor.range().dataValues().empty());
  EXPECT_EQ(editor.dataMin(), min);
  EXPECT_EQ(editor.dataMax(), max);
  EXPECT_TRUE(editor.range().distribution().empty());
  // Has to get through an empty distribution without throwing.
  editor.Indiv_Click();

  // The count cells stay empty and so read as 0. With both values 0 too, neither axis has an
  // extent of its own, yet the scale must not come out as 0.
  CellTable zeroCounts(1, 2, 1, 2);
  zeroCounts.at(1, 1) = Cell(0.0);
  zeroCounts.at(2, 1) = Cell(0.0);
  InitFromOrderedArray(editor, zeroCounts, -1);  // counts of 0 and a range of 0
  EXPECT_GT(editor.range().graphScale().width, 0);
  EXPECT_LT(editor.range().graphScale().height, 0);
  EXPECT_FALSE(editor.colorBarSlices().empty());
}

// Rows of cells are the typed pairs once every cell converts (an empty cell is 0); a text that is
// not a number fails before the data, the stops or the owner's table change.
TEST_F(ValueModes, OrderedArrayOfCellsConvertsEveryCellFirst) {
  // The count in row 2 is left empty, which is why entry 1 has a count of 0.
  CellTable pairs(1, 3, 1, 2);
  pairs.at(1, 1) = Cell(std::string("10"));
  pairs.at(1, 2) = Cell(4.0);
  pairs.at(2, 1) = Cell(20.0);
  pairs.at(3, 1) = Cell(30.0);
  pairs.at(3, 2) = Cell(8.0);
  InitFromOrderedArray(editor, pairs, -1);
  EXPECT_EQ(editor.range().dataValues(), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(editor.range().distribution()[1].count, 0);
  EXPECT_EQ(editor.maxCount(), 8);
  EXPECT_EQ(received, 1);

  // Row 1 still converts before row 2 fails, so this also shows that no partial result is kept.
  pairs.at(2, 1) = Cell(std::string("ten"));
  EXPECT_THROW(InitFromOrderedArray(editor, pairs, -1), RuntimeError);
  EXPECT_EQ(editor.range().dataValues(), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{10, 30}));
  EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace tintora
