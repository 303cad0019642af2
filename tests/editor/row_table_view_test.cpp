/*
 * Exercises the row list through real Qt widgets, with mouse clicks, typed keys and scrolling, and
 * checks the result in the editor behind it. Typed text reaches the editor when its box loses the
 * focus or its row scrolls out of view.
 */
#include "editor/row_table_view.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "controls/color_table_row_widget.h"
#include "editorwindows/editor_window_fixture.h"

namespace tintora {
namespace {

using RowTableViewTest = testing::EditorWindowFixture;

TEST_F(RowTableViewTest, TypedValueIsClamped) {
  // The click adds a stop between the ends, which becomes row 1.
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QLineEdit* box = valueBox(1);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "500");
  graph->setFocus();  // the box loses the focus
  // (QTRY_ macros report to QTest, not to this runner.)
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == "199"; }, 5000)) << box->text().toStdString();
  EXPECT_EQ(editor.row(1).GetValue(), 199);
  EXPECT_EQ(editor.stops().tabs()[1].center, 199);
}

TEST_F(RowTableViewTest, RowsBeyondTheFrameScroll) {
  LutTable table;
  for (int i = 0; i < 300; ++i) table.push_back(LutEntry::stop(static_cast<float>(i), 0, 0, 0));
  editor.SetLutTable(table);
  auto* bar = window.findChild<QScrollBar*>("VScroll1");
  ASSERT_TRUE(bar->isVisible());
  // 300 rows need 690 + 300 * 298 = 90090 twips; less the 4320 of the frame, 85770 are left to
  // scroll.
  EXPECT_EQ(bar->maximum(), 690 + 300 * 298 - 4320);
  QLineEdit* box = valueBox(2);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "2.5");
  // Row 2 still has the focus and uncommitted text when the jump takes its widget away.
  bar->setValue(bar->maximum());
  EXPECT_EQ(editor.row(2).GetValue(), 2.5f) << "an edit in a row that scrolls away is committed to that row";
  ASSERT_NE(valueBox(299), nullptr) << "the last row must be reachable";
  EXPECT_EQ(valueBox(299)->text(), "299");
  EXPECT_EQ(valueBox(0), nullptr);
  EXPECT_LE(window.findChildren<ColorTableRowWidget*>().size(), 20) << "only the rows in view get widgets";
}

TEST_F(RowTableViewTest, TheBoxesOfARowKeepToItsHeight) {
  for (int row : {0, 1}) {
    ColorTableRowWidget* w = window.rows()->widgetOf(row);
    ASSERT_NE(w, nullptr);
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* box : {static_cast<QWidget*>(w->valueBox()), w->findChild<QWidget*>("cmbMethod")})
      EXPECT_LE(box->geometry().bottom(), w->rect().bottom())
          << box->objectName().toStdString() << " of row " << row << " is cut at the bottom";
  }
}

}  // namespace
}  // namespace tintora
