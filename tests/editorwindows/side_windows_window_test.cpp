#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <string>

#include "browser/lut_browser_window.h"
#include "editorwindows/classes_window.h"
#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"

// Run on whatever screen the platform has: the suites run it on Xvfb and under Wine at 96, 150 and
// 200 % of 1600 x 1000 and 1280 x 720 (scripts/lib/side-windows.bash).

namespace tintora {
namespace {

using SideWindows = testing::EditorWindowFixture;

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The editor's rows with what lies below them, on the screen.
QRect rowsColumn(const QWidget& editor) {
  const QWidget* rows = editor.findChild<QWidget*>("RowColContainerSup");
  const QRect frame = editor.frameGeometry();
  return QRect(frame.topLeft(), QPoint(rows->mapToGlobal(QPoint(rows->width() - 1, 0)).x(), frame.bottom()));
}

// Details and Classes, opened in either order with the editor at the screen's left, middle and
// right: inside the screen, never over the rows or each other, beside the editor where the screen
// has room for them there.
TEST_F(SideWindows, NeverCoverTheRowsOrEachOther) {
  hundredthsData();
  const QRect screen = window.screen()->availableGeometry();
  std::cout << "screen " << text(window.screen()->geometry()) << " available " << text(screen) << " at "
            << window.devicePixelRatio() << "\n";
  for (const bool detailsFirst : {true, false})
    for (const double across : {0.0, 0.5, 1.0}) {
      const int x = screen.left() + static_cast<int>((screen.width() - window.frameGeometry().width()) * across);
      window.move(std::max(screen.left(), x), screen.top());
      QTest::qWait(50);
      SCOPED_TRACE(std::string(detailsFirst ? "details first" : "classes first") + ", the editor at " +
                   text(window.frameGeometry()));
      for (const bool details : {detailsFirst, !detailsFirst}) {
        if (details)
          window.toggleDetails();
        else
          window.openClasses();
        QTest::qWait(50);
      }
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.details()));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.classes()));
      QTest::qWait(50);
      const QRect details = window.details()->frameGeometry(), classes = window.classes()->frameGeometry();
      const QRect rows = rowsColumn(window);
      // A screen lower than a window's own least height (its layout's, which Windows keeps to) leaves
      // no place for it inside the screen: there its top and the rows stay in view.
      const auto least = [](const QWidget* w) {
        return w->layout()->totalMinimumSize().height() + w->frameGeometry().height() - w->height();
      };
      const bool tooLow = least(window.details()) > screen.height() || least(window.classes()) > screen.height();
      for (const QRect& side : {details, classes}) {
        EXPECT_TRUE(tooLow ? screen.contains(side.topLeft()) : screen.contains(side))
            << text(side) << " passes " << text(screen);
        EXPECT_FALSE(side.intersects(rows)) << text(side) << " covers the rows " << text(rows);
      }
      if (tooLow) {
        std::cout << "the screen is lower than a side window's least height: they may overlap\n";
      } else {
        EXPECT_FALSE(details.intersects(classes)) << "details " << text(details) << ", classes " << text(classes);
      }
      const QRect editor = window.frameGeometry();
      const int roomRight = screen.right() - editor.right(), roomLeft = editor.left() - screen.left();
      const QWidget* first = detailsFirst ? static_cast<QWidget*>(window.details()) : window.classes();
      if (std::max(roomRight, roomLeft) > first->frameGeometry().width() + 8) {
        EXPECT_FALSE(first->frameGeometry().intersects(editor)) << "the first covers the editor with room beside it";
      }
      window.toggleDetails();
      window.classes()->close();
      QTest::qWait(50);
    }
}

// The browser opens over the editor it works for, inside the screen.
TEST_F(SideWindows, TheBrowserOpensOverTheEditor) {
  const QRect screen = window.screen()->availableGeometry();
  window.move(screen.left() + std::max(0, (screen.width() - window.frameGeometry().width()) / 2), screen.top());
  QTest::qWait(50);
  LutBrowserWindow browser(&window);
  QRect placed;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    placed = browser.frameGeometry();
    browser.findChild<QPushButton*>("Cancel")->click();
  });
  browser.choose();
  EXPECT_TRUE(screen.contains(placed)) << text(placed);
  const QPoint centre = window.frameGeometry().center();
  EXPECT_TRUE(placed.intersects(window.frameGeometry())) << text(placed);
  if (screen.width() >= placed.width() + 40 && placed.left() > screen.left() && placed.right() < screen.right()) {
    // Within the allowance for a frame the window system has not drawn yet.
    EXPECT_LE(std::abs(placed.center().x() - centre.x()), 8) << text(placed);
  }
}

}  // namespace
}  // namespace tintora
