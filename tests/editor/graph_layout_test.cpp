#include "editor/graph_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tintora {
namespace {

TEST(GraphLayout, MapsPixelsAndFindsTheTopmostTab) {
  const GraphScale scale{-5, 210, 110, -130};
  const GraphLayout layout(scale, 210, 130);
  EXPECT_DOUBLE_EQ(layout.valueAt(105), 100);
  EXPECT_DOUBLE_EQ(layout.countAt(10), 100);
  EXPECT_DOUBLE_EQ(layout.pixelX(0), 5);
  const GraphLayout::Rect r = layout.tabRect(100);
  EXPECT_EQ(r.left, 103);  // 105 - 2.5, on a pixel
  EXPECT_EQ(r.top, 8);
  std::vector<GraphTab> tabs(3);
  tabs[0].center = 100;
  tabs[1].center = 101;
  tabs[2].center = 150;
  EXPECT_EQ(layout.tabAt(tabs, 104, 50), 1);  // the later tab lies on top
  EXPECT_EQ(layout.tabAt(tabs, 103.5, 50), 0);
  EXPECT_EQ(layout.tabAt(tabs, 104, 5), -1);  // above the tabs
  EXPECT_EQ(layout.tabAt(tabs, 130, 50), -1);
  tabs.push_back(tabs[0]);  // tab 3 covers tab 0 entirely
  EXPECT_EQ(layout.paintOrder(tabs), (std::vector<int>{1, 2, 3}));
  // At twice the pixels a tab is placed to the half pixel.
  EXPECT_EQ(GraphLayout(scale, 210, 130, 2).tabRect(100.2f).left, 102.5);
  EXPECT_EQ(GraphLayout(scale, 210, 130, 2).tabRect(100.8f).left, 103.5);
}

// Ascending tabs are searched rather than walked; the answers must be those of the plain walk over
// every tab, many to a pixel column as at 32767 stops.
TEST(GraphLayout, SearchedTabsAgreeWithTheWalk) {
  std::mt19937 random(7);
  for (const double ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    const GraphScale scale{-10, 1020, 110, -130};
    const GraphLayout layout(scale, 210, 130, ratio);
    std::vector<GraphTab> tabs(3000);
    std::uniform_real_distribution<float> value(-40, 1050);
    for (GraphTab& tab : tabs) tab.center = value(random);
    std::sort(tabs.begin(), tabs.end(), [](const GraphTab& a, const GraphTab& b) { return a.center < b.center; });
    tabs[10].center = tabs[11].center;  // two stops at one value

    const int columns = static_cast<int>(std::ceil(210 * ratio));
    const long width = std::lround(GraphLayout::kTabWidth * ratio);
    std::vector<int> expected;
    std::vector<char> taken(static_cast<std::size_t>(columns), 0);
    for (int i = static_cast<int>(tabs.size()) - 1; i >= 0; --i) {
      const long first = std::lround(layout.tabRect(tabs[i].center).left * ratio);
      bool visible = false;
      for (long c = std::max(first, 0L); c < std::min(first + width, static_cast<long>(columns)); ++c)
        if (!taken[c]) taken[c] = 1, visible = true;
      if (visible) expected.insert(expected.begin(), i);
    }
    EXPECT_EQ(layout.paintOrder(tabs), expected);

    for (double px = -3; px < 213; px += 0.25) {
      int topmost = -1;
      for (int i = static_cast<int>(tabs.size()) - 1; i >= 0 && topmost < 0; --i)
        if (layout.tabRect(tabs[i].center).contains(px, 50)) topmost = i;
      ASSERT_EQ(layout.tabAt(tabs, px, 50), topmost) << "at " << px;
    }
  }
}

}  // namespace
}  // namespace tintora
