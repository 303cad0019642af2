#include "editor/row_scroll.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(RowScroll, TheBarAppearsWhenTheRowsOverflowTheFrame) {
  const struct {
    int rows;
    int height;
    bool visible;
    int max;
  } cases[] = {
      {2, 690, false, 0},
      {14, 4290, false, 0},
      {15, 4590, true, 270},
      {16, 4890, true, 570},
      {32767, 690 + 300 * 32765, true, 690 + 300 * 32765 - 4320},  // beyond 16 bits: every row reachable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    RowScroll scroll;
    scroll.UpdateScrollBar(c.rows);
    EXPECT_EQ(RowScroll::containerHeight(c.rows), c.height);
    EXPECT_EQ(scroll.scrollVisible(), c.visible);
    if (c.visible) {
      EXPECT_EQ(scroll.scrollMax(), c.max);
    }
    EXPECT_EQ(scroll.scrollValue(), 0);
  }
}

TEST(RowScroll, TheContainerFollowsTheBarInsideItsRange) {
  RowScroll scroll;
  scroll.UpdateScrollBar(16);
  EXPECT_TRUE(scroll.scrollTo(300));  // shows the rows from row 1 down
  EXPECT_EQ(scroll.containerTop(), -300);
  EXPECT_FALSE(scroll.scrollTo(300));
  scroll.scrollTo(10000);
  EXPECT_EQ(scroll.scrollValue(), 570);
  scroll.scrollTo(-5);
  EXPECT_EQ(scroll.scrollValue(), 0);
  scroll.scrollTo(300);
  scroll.UpdateScrollBar(17);  // rows added: back to the top
  EXPECT_EQ(scroll.containerTop(), 0);
  scroll.scrollTo(300);
  scroll.UpdateScrollBar(2);  // the bar goes: not left scrolled with nothing to scroll back
  EXPECT_FALSE(scroll.scrollVisible());
  EXPECT_EQ(scroll.containerTop(), 0);
  EXPECT_FALSE(scroll.scrollTo(300));
}

TEST(RowScroll, LastRowOfTheLargestTableEndsInsideTheFrame) {
  RowScroll scroll;
  scroll.UpdateScrollBar(32767);
  scroll.scrollTo(scroll.scrollMax());
  // The container keeps 90 twips below the last row.
  EXPECT_EQ(scroll.containerTop() + 300 * 32767, 4320 - 90);
}

}  // namespace
}  // namespace tintora
