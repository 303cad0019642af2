/*
 * Checks the stop table without a window: loading a whole table, setting the ends, and inserting,
 * moving, deleting and editing stops. After each change the tests compare the parts that must
 * agree: the rows, the limits each row takes from its neighbours, the tabs and the LUT table. The
 * first and last stops are locked and follow setEnds, while the stops between them can be moved or
 * deleted. Refused changes must leave the table as it was.
 */
#include "editor/stop_table.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/fakes.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

// Colours keep red in the lowest byte and blue in the highest, so 0x0000FF is red.
constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// The last argument, the upper value, is simply the stop's own value. SetLutTable has to work out
// the right one for middle stops: the stop at 10 goes in with 10 and comes out with 20.
LutTable tableOf(std::initializer_list<std::tuple<float, int, int32_t>> stops) {
  LutTable t;
  for (const auto& [v, m, c] : stops) t.push_back(LutEntry::stop(v, static_cast<uint8_t>(m), c, v));
  return t;
}

std::vector<float> valuesOf(const StopTable& s) {
  std::vector<float> v;
  for (int i = 0; i < s.rowCount(); ++i) v.push_back(s.row(i).GetValue());
  return v;
}

struct StopTableTest : ::testing::Test {
  testing::FakeServices services;
  StopTable stops;
  // Each test gets a fresh fixture, so all start from two stops at 0 and 200.
  void SetUp() override { stops.setEnds(0, 200); }
};

TEST_F(StopTableTest, StartsWithTwoLockedEndStops) {
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{0, 200}));
  EXPECT_EQ(stops.row(0).GetColor(), kBlack);
  EXPECT_EQ(stops.row(1).GetColor(), kWhite);
  EXPECT_TRUE(stops.row(0).GetLock() && stops.row(1).GetLock());
  // An end stop's limit is its own value, which leaves it no room to move.
  EXPECT_EQ(stops.row(1).getMin(), 200);
  EXPECT_EQ(stops.tabs().size(), 2u);
  EXPECT_EQ(stops.tabToolTip(0, '.'), StopTable::kTabDesignToolTip);  // not placed yet
  // The ends themselves do not count as inside.
  EXPECT_FALSE(stops.inside(0));
  EXPECT_TRUE(stops.inside(0.5f));
}

TEST_F(StopTableTest, SetLutTableRebuildsRowsLimitsAndTable) {
  ASSERT_TRUE(
      stops.SetLutTable(tableOf({{0, 0, kRed}, {10, 1, kGreen}, {20, 2, kBlue}, {30, 3, kWhite}, {40, 5, kBlack}})));
  ASSERT_EQ(stops.rowCount(), 5);
  ASSERT_EQ(stops.tabs().size(), 5u);
  // A middle row's limits are its neighbours' values, here 0 and 20 around 10.
  EXPECT_EQ(stops.row(1).getMin(), 0);
  EXPECT_EQ(stops.row(1).getMax(), 20);
  EXPECT_EQ(stops.row(2).GetMode(), 2);
  EXPECT_EQ(stops.row(3).GetColor(), kWhite);
  const bool locks[] = {true, false, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stops.row(i).GetLock(), locks[i]) << "row " << i;
  // Item 4: the first and last entries their own value, the middle ones the next stop's.
  const float upper[] = {0, 20, 30, 40, 40};
  ASSERT_EQ(stops.lutTable().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stops.lutTable()[i].upper, upper[i]) << "entry " << i + 1;
  EXPECT_EQ(stops.lutTable()[4].method, 5);
  EXPECT_EQ(stops.tabs()[2].center, 20);
  EXPECT_EQ(stops.tabToolTip(2, '.'), "20");

  stops.SetLutTable(tableOf({{1, 0, kRed}, {2, 0, kBlue}}));
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{1, 2}));
  EXPECT_EQ(stops.tabs().size(), 2u);
  EXPECT_TRUE(stops.row(0).GetLock() && stops.row(1).GetLock());

  EXPECT_FALSE(stops.SetLutTable(tableOf({{5, 0, kRed}})));  // fewer than two entries: ignored
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{1, 2}));
  LutTable bad = tableOf({{1, 0, kRed}, {2, 0, kBlue}, {3, 0, kRed}});
  bad[1].method = 300;  // not a byte: nothing changes
  EXPECT_THROW(stops.SetLutTable(bad), RuntimeError);
  // The two earlier stops are still there after the throw, so a refused table leaves no half-built
  // rows.
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{1, 2}));
  LutTable tooLong(StopTable::kMaxRows + 1, LutEntry::stop(0, 0, 0, 0));
  EXPECT_THROW(stops.SetLutTable(tooLong), RuntimeError);
  EXPECT_EQ(stops.rowCount(), 2);
}

TEST_F(StopTableTest, EndsFollowTheRangeAndKeepMethodsAndMiddleStops) {
  stops.SetLutTable(tableOf({{0, kExp, kRed}, {50, kLog, kGreen}, {200, kNone, kBlue}}));
  stops.setEnds(-10, 300);
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{-10, 50, 300}));
  // The ends were loaded red and blue; setEnds puts black and white back but leaves their methods
  // alone.
  EXPECT_EQ(stops.row(0).GetColor(), kBlack);
  EXPECT_EQ(stops.row(2).GetColor(), kWhite);
  EXPECT_EQ(stops.row(0).GetMode(), kExp);
  EXPECT_EQ(stops.row(2).GetMode(), kNone);
  EXPECT_EQ(stops.row(1).GetColor(), kGreen);
  EXPECT_EQ(stops.row(0).getMax(), -10);
  EXPECT_EQ(stops.row(2).getMin(), 300);
}

TEST_F(StopTableTest, InsertedStopTakesTheNextStopsColourAndMethodAndShiftsTheRowsAbove) {
  stops.SetLutTable(tableOf({{0, kLin, kRed}, {100, kExp, kGreen}, {200, kLog, kBlue}}));
  // The new stop falls before the one at 100, so it copies that stop's green and kExp, and the
  // stops at 100 and 200 each move up one row.
  stops.insertStop(50);
  ASSERT_EQ(valuesOf(stops), (std::vector<float>{0, 50, 100, 200}));
  EXPECT_EQ(stops.row(1).GetColor(), kGreen);
  EXPECT_EQ(stops.row(1).GetMode(), kExp);
  EXPECT_FALSE(stops.row(1).GetLock());
  EXPECT_EQ(stops.row(1).getMin(), 0);
  EXPECT_EQ(stops.row(1).getMax(), 100);
  EXPECT_EQ(stops.row(0).getMax(), 50);
  EXPECT_EQ(stops.row(2).getMin(), 50);
  EXPECT_EQ(stops.row(2).getMax(), 200);  // the moved row keeps its limits
  EXPECT_EQ(stops.row(3).GetMode(), kLog);
  EXPECT_TRUE(stops.row(3).GetLock());
  EXPECT_EQ(stops.tabs().size(), 4u);
  // Inserting accepts a value that is already taken, whereas moveStop refuses to reach a
  // neighbour's value.
  stops.insertStop(50);  // a second stop at one value
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{0, 50, 50, 100, 200}));
}

TEST_F(StopTableTest, MoveStaysStrictlyInsideTheLimits) {
  stops.insertStop(50);
  stops.insertStop(150);
  // Covers both locked ends, a target exactly on the lower and on the upper limit, one beyond it,
  // and an index that is no row. Naming the type of the first pair lets the type of the list be
  // deduced.
  for (const auto& [index, x] : {std::pair{0, 10.0f}, {3, 180.0f}, {1, 0.0f}, {1, 150.0f}, {1, 170.0f}, {-1, 10.0f}})
    EXPECT_FALSE(stops.moveStop(index, x)) << "stop " << index << " to " << x;
  EXPECT_EQ(valuesOf(stops), (std::vector<float>{0, 50, 150, 200}));
  EXPECT_TRUE(stops.moveStop(1, 149));
  EXPECT_EQ(stops.row(1).GetValue(), 149);
  // Both neighbours' limits follow the move, even that of the locked first stop.
  EXPECT_EQ(stops.row(0).getMax(), 149);
  EXPECT_EQ(stops.row(2).getMin(), 149);
  EXPECT_EQ(stops.tabs()[1].center, 149);
}

TEST_F(StopTableTest, DeleteRemovesOnlyMiddleStops) {
  stops.SetLutTable(tableOf({{0, 0, kRed}, {50, 1, kGreen}, {100, 2, kBlue}, {200, 0, kWhite}}));
  EXPECT_FALSE(stops.deleteStop(0));
  EXPECT_FALSE(stops.deleteStop(3));
  EXPECT_TRUE(stops.deleteStop(1));
  ASSERT_EQ(valuesOf(stops), (std::vector<float>{0, 100, 200}));
  EXPECT_EQ(stops.row(1).GetColor(), kBlue);
  // This stop had 50 as its lower limit; with that stop gone, the limit drops to the first stop's
  // 0.
  EXPECT_EQ(stops.row(1).getMin(), 0);
  EXPECT_EQ(stops.row(1).getMax(), 200);
  EXPECT_EQ(stops.tabs().size(), 3u);
}

TEST_F(StopTableTest, TheLargestTableRefusesAnotherStop) {
  LutTable table;
  // Values run from 0 in steps of 1, so the 0.5 inserted below would belong in row 1 and shift
  // nearly the whole table.
  for (int i = 0; i < StopTable::kMaxRows; ++i) table.push_back(LutEntry::stop(static_cast<float>(i), 0, i, 0));
  stops.SetLutTable(table);
  ASSERT_EQ(stops.rowCount(), StopTable::kMaxRows);
  try {
    stops.insertStop(0.5f);
    FAIL() << "a 32768th stop must be refused";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_EQ(stops.rowCount(), StopTable::kMaxRows);
  EXPECT_EQ(stops.tabs().size(), static_cast<std::size_t>(StopTable::kMaxRows));
  // Row 1 would hold 0.5 if the insertion had started before the refusal.
  EXPECT_EQ(stops.row(1).GetValue(), 1);
}

TEST_F(StopTableTest, RowEventsAreReportedAfterTheLimitsFollow) {
  stops.SetLutTable(tableOf({{0, 0, kRed}, {50, 0, kGreen}, {100, 0, kBlue}, {200, 0, kWhite}}));
  std::vector<std::pair<int, StopTable::RowEvent>> events;
  float nextMinSeen = 0;
  stops.rowEdited = [&](int index, StopTable::RowEvent event) {
    events.emplace_back(index, event);
    // Read inside the callback, so it shows the limit as a listener sees it, not as it is once the
    // edit has returned.
    nextMinSeen = stops.row(2).getMin();
  };
  stops.row(1).setValueText("60");
  // Text and loss of focus together make one Value event.
  stops.row(1).txtValue_LostFocus();
  EXPECT_EQ(nextMinSeen, 60);
  // Unlike moveStop, a typed value leaves the first stop's upper limit alone.
  EXPECT_EQ(stops.row(0).getMax(), 0) << "the first stop's limit stays";
  stops.row(2).setColor(kRed);
  stops.row(2).cmbMethod_Click(kExp);
  using E = StopTable::RowEvent;
  // Comparing the whole list also shows that adjusting a neighbour's limits raises no event of its
  // own.
  EXPECT_EQ(events, (std::vector<std::pair<int, E>>{{1, E::Value}, {2, E::Colour}, {2, E::Method}}));
}

}  // namespace
}  // namespace tintora
