#include "editor/graph_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tintora
