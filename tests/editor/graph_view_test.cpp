#include "editor/graph_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <random>

#include "controls/color_table_row_widget.h"
#include "editor/color_bar_view.h"
#include "editor/row_table_view.h"
#include "editorwindows/editor_window_fixture.h"
#include "lut/channels_qt.h"

namespace tintora {
namespace {

using GraphViewTest = testing::EditorWindowFixture;

TEST_F(GraphViewTest, LeftReleaseInTheGraphAddsAStop) {
  const QPoint p = pointAt(50);
  QTest::mouseMove(graph, p);
  QTest::mouseClick(graph, Qt::LeftButton, {}, p);
  ASSERT_EQ(editor.rowCount(), 3) << "a left click in the graph between the end stops must add a stop";
  EXPECT_EQ(editor.row(1).GetValue(), valueAtPoint(p));
  ASSERT_NE(valueBox(1), nullptr);
  EXPECT_TRUE(valueBox(1)->isEnabled());
  EXPECT_EQ(window.findChild<QLineEdit*>("Xtxt")->text().toInt(), qRound(valueAtPoint(p)));
  EXPECT_TRUE(graph->toolTip().startsWith("Val: "));
  // The bar now reaches white at the new stop.
  const ColorBarView* bar = window.colorBar();
  EXPECT_EQ(bar->colorAt(bar->contentsRect().width() * 0.6), QColor(Qt::white));

  QTest::mouseClick(graph, Qt::RightButton, {}, pointAt(120));
  EXPECT_EQ(editor.rowCount(), 3) << "a right release adds nothing";
}

// Each column of the colour bar shows the last slice that covers it, as painting the slices in
// order would: over many narrow slices, and over stops out of order, whose slices overlap.
TEST_F(GraphViewTest, TheBarShowsTheLastSliceOverEachColumn) {
  std::mt19937 random(25);
  for (bool ordered : {true, false}) {
    SCOPED_TRACE(ordered);
    LutTable table;
    for (int i = 0; i < 3000; ++i) {
      const float value = ordered ? i * 200.0f / 2999 : (i == 0 ? 0 : i == 2999 ? 200 : random() % 2000 / 10.0f);
      table.push_back(LutEntry::stop(value, static_cast<uint8_t>(random() % 6), random() & 0xFFFFFF, 0));
    }
    editor.SetLutTable(table);
    const ColorBarView* bar = window.colorBar();
    const QRect client = bar->contentsRect();
    const GraphLayout layout(editor.range().graphScale(), client.width(), client.height(), 1);
    std::vector<QColor> painted(static_cast<std::size_t>(client.width()), bar->palette().color(QPalette::Window));
    for (const BarSlice& s : editor.colorBarSlices()) {
      const double x0 = layout.pixelX(s.left), x1 = layout.pixelX(s.right);
      const double lo = std::max(0.0, std::floor(std::min(x0, x1)));
      const double hi = std::min(client.width() - 1.0, std::floor(std::max(x0, x1)));
      for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x)
        painted[static_cast<std::size_t>(x)] = qColorOf(s.color);
    }
    for (int x = 0; x < client.width(); ++x)
      ASSERT_EQ(bar->colorAt(x), painted[static_cast<std::size_t>(x)]) << "column " << x;
  }
}

// A drag step repaints only around the moved stop: what reaches the screen must be what a whole
// repaint draws, in the graph, in the bar (against a bar drawn afresh) and in the moved stop's row,
// as the stop crosses its wide gap (which changes its segments' slice counts) and comes back; with
// the histogram, whose class bounds run the graph's height, the whole graph.
TEST_F(GraphViewTest, ADragStepShowsWhatAWholeRepaintDraws) {
  std::mt19937 random(34);
  CellTable range(1, 2, 1, 2);
  range.at(1, 1) = Cell(0.0);
  range.at(2, 1) = Cell(749.0);
  range.at(1, 2) = range.at(2, 2) = Cell(1.0);
  control.SetValues(range, -1, 2);
  LutTable table;
  for (int i = 0; i < 600; ++i)
    table.push_back(LutEntry::stop(i < 300    ? i
                                   : i == 300 ? 375.0f
                                              : i + 150.0f,
                                   static_cast<uint8_t>(i % 6), random() & 0xFFFFFF, 0));
  editor.SetLutTable(table);
  window.rows()->scrollBar()->setValue(295 * RowScroll::kRowHeight);
  QApplication::processEvents();
  const int middle = 300;
  QTest::mousePress(graph, Qt::RightButton, Qt::ShiftModifier, tabCenter(middle));
  ASSERT_EQ(editor.dragIndex(), middle);
  const ColorBarView* bar = window.colorBar();
  const auto onScreen = [&](const QWidget* w) {
    const QPixmap shown = window.screen()->grabWindow(window.winId());
    return shown.toImage()
        .copy(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()))
        .convertToFormat(QImage::Format_RGB32);
  };
  // The read-out box stands over the graph's foot.
  const QRect readOut(
      window.findChild<QLineEdit*>("Xtxt")->geometry().translated(-graph->mapTo(&window, QPoint(0, 0))));
  const auto graphShown = [&](QImage image) {
    QPainter(&image).fillRect(readOut, Qt::black);
    return image;
  };
  for (const bool histogram : {false, true})
    for (float value : {330.0f, 440.0f, 300.5f, 449.0f, 375.0f}) {
      SCOPED_TRACE(::testing::Message() << (histogram ? "histogram, " : "") << value);
      graph->setHistogram(histogram);
      QTest::mouseMove(graph, pointAt(value));
      ASSERT_EQ(editor.loneMove().index, middle) << "a drag step is a lone move";
      QApplication::processEvents();
      EXPECT_EQ(graphShown(onScreen(graph)), graphShown(graph->grab().toImage().convertToFormat(QImage::Format_RGB32)));
      ColorBarView fresh(editor);
      fresh.resize(bar->size());
      EXPECT_EQ(onScreen(bar), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
      for (int x = 0; x < bar->contentsRect().width(); ++x) ASSERT_EQ(bar->colorAt(x), fresh.colorAt(x)) << x;
      ColorTableRowWidget* row = window.rows()->widgetOf(middle);
      ASSERT_NE(row, nullptr);
      // What a whole refresh of the row shows (the text fitted to the box, which a wider face shortens).
      const QString shown = row->valueBox()->text();
      row->refresh();
      EXPECT_EQ(shown.toStdString(), row->valueBox()->text().toStdString());
    }
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ShiftModifier, pointAt(375));
}

TEST_F(GraphViewTest, ShiftRightPressAndMovesDragAStop) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  ASSERT_EQ(editor.rowCount(), 3);
  QTest::mousePress(graph, Qt::RightButton, Qt::ShiftModifier, tabCenter(1));
  EXPECT_EQ(editor.dragIndex(), 1);
  EXPECT_EQ(graph->cursor().shape(), Qt::SizeHorCursor);
  const QPoint to = pointAt(150);
  QTest::mouseMove(graph, to);
  EXPECT_EQ(editor.row(1).GetValue(), valueAtPoint(to)) << "the grabbed stop must follow the pointer";
  // The box shows the row's text, or where the face makes that wider than the box (Wine's), the
  // same value to the digits that fit.
  const QString shown = valueBox(1)->text();
  if (shown.toStdString() != editor.row(1).valueText()) {
    EXPECT_NEAR(shown.toDouble(), editor.row(1).GetValue(), 0.05 * editor.row(1).GetValue()) << shown.toStdString();
  }
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ShiftModifier, to);
  QTest::mouseClick(graph, Qt::RightButton, {}, pointAt(120));  // a right release over the graph drops it
  EXPECT_EQ(editor.dragIndex(), -1);
  QTest::mouseMove(graph, pointAt(100));
  EXPECT_EQ(editor.row(1).GetValue(), valueAtPoint(to));
}

TEST_F(GraphViewTest, TooltipsNameTheTabsValueOrThePosition) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  const QPoint onTab = tabCenter(1);
  QHelpEvent overTab(QEvent::ToolTip, onTab, graph->mapToGlobal(onTab));
  QApplication::sendEvent(graph, &overTab);
  EXPECT_EQ(QToolTip::text().toStdString(), editor.stops().tabToolTip(1, '.'));
  EXPECT_EQ(editor.stops().tabToolTip(1, '.'), editor.row(1).valueText());
  const QPoint free = pointAt(150, 20);
  QTest::mouseMove(graph, free);
  QHelpEvent overGraph(QEvent::ToolTip, free, graph->mapToGlobal(free));
  QApplication::sendEvent(graph, &overGraph);
  EXPECT_TRUE(QToolTip::text().startsWith("Val: ")) << QToolTip::text().toStdString();
}

TEST_F(GraphViewTest, CtrlRightPressDeletesAStop) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(150));
  ASSERT_EQ(editor.rowCount(), 4);
  QTest::mousePress(graph, Qt::RightButton, Qt::ControlModifier, tabCenter(0));
  EXPECT_EQ(editor.rowCount(), 4) << "the first stop cannot be deleted";
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ControlModifier, tabCenter(0));
  const float kept = editor.row(2).GetValue();
  QTest::mousePress(graph, Qt::RightButton, Qt::ControlModifier, tabCenter(1));
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ControlModifier, tabCenter(1));
  ASSERT_EQ(editor.rowCount(), 3) << "Ctrl+right press on a middle tab deletes its stop";
  EXPECT_EQ(editor.row(1).GetValue(), kept);
}

TEST_F(GraphViewTest, TabClickRecoloursItsStop) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  colours.dialogs.choice = 0x0000FF;
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(1));
  EXPECT_EQ(editor.row(1).GetColor(), 0x0000FF);
  EXPECT_EQ(editor.rowCount(), 3) << "a click on a tab adds no stop";
  colours.dialogs.choice = 0x00FF00;
  QTest::keyClick(graph, Qt::Key_Space);  // the tab pressed last is a focused button
  EXPECT_EQ(editor.row(1).GetColor(), 0x00FF00);
}

TEST_F(GraphViewTest, TabKeyWalksTheTabsLikeButtons) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));  // three tabs: 0, 50, 200
  graph->clearFocus();
  graph->setFocus(Qt::TabFocusReason);  // tabbed into: the first tab has the focus
  ASSERT_TRUE(graph->hasFocus());
  colours.dialogs.choice = 0x0000FF;
  QTest::keyClick(graph, Qt::Key_Tab);
  QTest::keyClick(graph, Qt::Key_Space);
  EXPECT_EQ(editor.row(1).GetColor(), 0x0000FF) << "Tab moves from the first tab to the second";
  QTest::keyClick(graph, Qt::Key_Tab);
  colours.dialogs.choice = 0x00FF00;
  QTest::keyClick(graph, Qt::Key_Return);
  EXPECT_EQ(editor.row(2).GetColor(), 0x00FF00);
  QTest::keyClick(graph, Qt::Key_Backtab);
  colours.dialogs.choice = 0x00FFFF;
  QTest::keyClick(graph, Qt::Key_Space);
  EXPECT_EQ(editor.row(1).GetColor(), 0x00FFFF) << "Shift+Tab goes back";
  QTest::keyClick(graph, Qt::Key_Tab);
  QTest::keyClick(graph, Qt::Key_Tab);
  EXPECT_FALSE(graph->hasFocus()) << "past the last tab the focus leaves the graph";
  EXPECT_EQ(editor.rowCount(), 3);
}

TEST_F(GraphViewTest, KeysOnTheFocusedTabMoveInsertAndDelete) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::mousePress(graph, Qt::LeftButton, {}, tabCenter(1));  // the pressed tab has the keyboard
  QTest::mouseRelease(graph, Qt::LeftButton, {}, pointAt(150, 20));
  const float before = editor.row(1).GetValue();
  QTest::keyClick(graph, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_GT(editor.row(1).GetValue(), before) << "Shift+Right moves the focused tab's stop";
  QTest::keyClick(graph, Qt::Key_Insert);
  EXPECT_EQ(editor.rowCount(), 4) << "Insert adds a stop midway to the next";
  QTest::keyClick(graph, Qt::Key_Delete);
  EXPECT_EQ(editor.rowCount(), 3) << "Delete removes the focused tab's stop";
}

// Dense tabs are drawn only where the next one leaves them showing; the picture must be the one that
// painting every tab in full, bottom first, gives.
TEST_F(GraphViewTest, DenseTabsPaintAsEveryTabInFull) {
  // Tabs many to a pixel, then one, two, three and four pixels apart, then apart.
  LutTable table;
  float value = 0;
  int i = 0;
  for (const auto& [step, until] :
       {std::pair{0.2f, 40.f}, {0.75f, 70.f}, {1.5f, 100.f}, {2.2f, 130.f}, {3.f, 160.f}, {7.f, 200.f}})
    for (; value < until; value += step, ++i)
      table.push_back(LutEntry::stop(value, 0, (i * 2654435761u) & 0xFFFFFF, 0));
  editor.SetLutTable(table);
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    QImage drawn(graph->size() * ratio, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    graph->render(&drawn);
    QImage full = drawn.copy();
    {
      QPainter p(&full);
      p.setClipRect(graph->contentsRect());
      p.translate(graph->contentsRect().topLeft());
      const GraphLayout l = graph->layout();
      for (const GraphTab& tab : editor.stops().tabs()) {
        const GraphLayout::Rect r = l.tabRect(tab.center);
        const QRectF box(r.left, r.top, r.width, r.height);
        p.fillRect(box, QColor(tab.color & 0xFF, (tab.color >> 8) & 0xFF, (tab.color >> 16) & 0xFF));
        p.fillRect(QRectF(box.left(), box.top(), 1, box.height()), Qt::white);
        p.fillRect(QRectF(box.left(), box.top(), box.width(), 1), Qt::white);
        p.fillRect(QRectF(box.right() - 1, box.top(), 1, box.height()), QColor(64, 64, 64));
        p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), QColor(64, 64, 64));
      }
    }
    EXPECT_TRUE(drawn == full) << "the graph's tabs must look as if each were painted whole, in order";
  }
}

}  // namespace
}  // namespace tintora
