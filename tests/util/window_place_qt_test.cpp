#include "util/window_place_qt.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora {
namespace {

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The editor's frame at (x, y): 556 x 348 with its rows' column 215 wide and OK at the bottom right.
SidePlacement editorAt(QRect available, int x, int y, QSize wanted, QSize smallest = QSize(158, 152)) {
  SidePlacement p;
  p.available = available;
  p.editor = QRect(x, y, 556, 348);
  p.keepInView = {QRect(x, y, 215, 348), QRect(x + 480, y + 310, 52, 24)};
  p.wanted = wanted;
  p.smallest = smallest;
  p.squeezed = smallest;
  return p;
}

// The editor at 96 %, 150 % and 200 % of 1600 x 1000 and 1280 x 720 (the logical screen less a
// taskbar), at the screen's left, middle and right: one side window, then a second one.
TEST(PlaceSideWindow, NeverOverTheRowsNorOverEachOtherAndBesideWhereThereIsRoom) {
  const QSize sides[] = {QSize(428, 592), QSize(348, 552)};  // the details and the classes, framed
  for (const QSize screen : {QSize(1600, 1000), QSize(1280, 720)})
    for (const double scale : {1.0, 1.5, 2.0}) {
      const QRect available(0, 0, static_cast<int>(screen.width() / scale),
                            static_cast<int>(screen.height() / scale) - 30);
      for (const double across : {0.0, 0.5, 1.0}) {
        const int x = static_cast<int>((available.width() - 556) * across);
        SidePlacement p = editorAt(available, std::max(0, x), 0, sides[0]);
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " at " +
                     std::to_string(scale) + ", the editor at " + text(p.editor));
        const QRect placedFirst = placeSideWindow(p).place;
        p.open.push_back({placedFirst, QSize(158, 152)});
        p.wanted = sides[1];
        const SideLayout both = placeSideWindow(p);
        const QRect first = both.open.at(0), second = both.place;
        for (const QRect& placed : {first, second}) {
          EXPECT_TRUE(available.contains(placed)) << text(placed);
          EXPECT_FALSE(placed.intersects(p.keepInView[0])) << text(placed) << " covers the rows";
        }
        EXPECT_FALSE(first.intersects(second)) << text(first) << " and " << text(second);
        const int roomBeside = std::max(p.editor.left(), available.right() - p.editor.right()) - 4;
        if (roomBeside >= sides[0].width()) {
          EXPECT_FALSE(first.intersects(p.editor)) << text(first) << " covers the editor with room beside it";
          EXPECT_EQ(first, placedFirst) << "the first moved though there was room beside";
          EXPECT_EQ(first.size(), sides[0]);
        }
      }
    }
}

TEST(PlaceSideWindow, ChoosesRightThenLeftThenTheGraphSide) {
  const QRect screen(0, 0, 1600, 970);
  const struct {
    const char* what;
    int editorX;
    QRect expected;
  } cases[] = {
      {"room on the right", 100, QRect(660, 0, 428, 592)},
      {"room on the left only", 1040, QRect(608, 0, 428, 592)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text(placeSideWindow(editorAt(screen, c.editorX, 0, QSize(428, 592))).place), text(c.expected));
  }
  // No room beside: over the graph side, right of the rows, above OK where it fits there.
  const QRect small(0, 0, 640, 330);
  const QRect over = placeSideWindow(editorAt(small, 0, 0, QSize(428, 592), QSize(200, 150))).place;
  EXPECT_GE(over.left(), 215 + 4) << text(over);
  EXPECT_TRUE(small.contains(over)) << text(over);
  EXPECT_FALSE(over.intersects(QRect(480, 310, 52, 24))) << text(over) << " covers OK";
  // The browser: centred over the editor, inside the screen.
  EXPECT_EQ(text(placeOverEditor(screen, QRect(100, 100, 556, 348), QSize(400, 300))), "178,124 400x300");
  EXPECT_EQ(text(placeOverEditor(small, QRect(0, 0, 556, 348), QSize(600, 400))), "0,0 600x330");
}

}  // namespace
}  // namespace tintora
