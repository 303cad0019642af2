#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "controls/color_table_row_widget.h"
#include "editor/browser_link.h"
#include "editor/color_bar_view.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "host/lut_control_model.h"
#include "host/lut_control_widget.h"
#include "host/startup_window.h"
#include "support/colour_dialog_fakes.h"
#include "support/fakes.h"
#include "support/file_dialog_fakes.h"

namespace tintora {
namespace {

using testing::FakeServices;
using testing::ScopedColourDialogs;

// The editor window over the default LUT (0 black to 200 white), shown offscreen.
struct EditorWindowFixture : ::testing::Test {
  FakeServices services;
  ScopedColourDialogs colours;
  LUTCtl control;
  LutEditor& editor = control.editor();
  EditorWindow window{editor};
  GraphView* graph = nullptr;

  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    graph = window.findChild<GraphView*>("Graph");
    ASSERT_NE(graph, nullptr) << "the editor needs a widget named Graph";
  }
  // The widget point over a value, below the tabs' tops.
  QPoint pointAt(double value, double y = 100) const {
    return QPoint(static_cast<int>(graph->layout().pixelX(value)) + graph->contentsRect().left(), static_cast<int>(y));
  }
  float valueAtPoint(QPoint p) const {
    return static_cast<float>(graph->layout().valueAt(p.x() - graph->contentsRect().left()));
  }
  QPoint tabCenter(int index) const { return graph->tabRect(index).center().toPoint(); }
  QLineEdit* valueBox(int row) const {
    ColorTableRowWidget* w = window.rows()->widgetOf(row);
    return w ? w->valueBox() : nullptr;
  }
};

TEST_F(EditorWindowFixture, ShowsTheDesignedControls) {
  for (const char* name : {"RowColContainerSup", "VScroll1", "RowColContainer", "Graph", "ColorBar", "Xtxt",
                           "OpenBrowser", "cmdSave", "Command1", "Cancel", "OK", "NoDataColor", "Label1", "Indiv"})
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << "missing control " << name;
  EXPECT_EQ(window.windowTitle(), "Palettina");
  EXPECT_EQ(window.size(), QSize(548, 314));
  EXPECT_EQ(window.findChild<QPushButton*>("Command1")->text(), "Reset");
  EXPECT_EQ(window.findChild<QCheckBox*>("Indiv")->text(), "Individual values");
  EXPECT_FALSE(window.findChild<QScrollBar*>("VScroll1")->isVisible());
  ASSERT_NE(valueBox(1), nullptr);
  EXPECT_EQ(valueBox(1)->text(), "200");
  EXPECT_FALSE(valueBox(1)->isEnabled());
}

TEST_F(EditorWindowFixture, LeftReleaseInTheGraphAddsAStop) {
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

TEST_F(EditorWindowFixture, ShiftRightPressAndMovesDragAStop) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  ASSERT_EQ(editor.rowCount(), 3);
  QTest::mousePress(graph, Qt::RightButton, Qt::ShiftModifier, tabCenter(1));
  EXPECT_EQ(editor.dragIndex(), 1);
  EXPECT_EQ(graph->cursor().shape(), Qt::SizeHorCursor);
  const QPoint to = pointAt(150);
  QTest::mouseMove(graph, to);
  EXPECT_EQ(editor.row(1).GetValue(), valueAtPoint(to)) << "the grabbed stop must follow the pointer";
  EXPECT_EQ(valueBox(1)->text().toStdString(), editor.row(1).valueText());
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ShiftModifier, to);
  QTest::mouseClick(graph, Qt::RightButton, {}, pointAt(120));  // a right release over the graph drops it
  EXPECT_EQ(editor.dragIndex(), -1);
  QTest::mouseMove(graph, pointAt(100));
  EXPECT_EQ(editor.row(1).GetValue(), valueAtPoint(to));
}

TEST_F(EditorWindowFixture, TooltipsNameTheTabsValueOrThePosition) {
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

TEST_F(EditorWindowFixture, CtrlRightPressDeletesAStop) {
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

TEST_F(EditorWindowFixture, TabClickRecoloursItsStop) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  colours.dialogs.choice = 0x0000FF;
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(1));
  EXPECT_EQ(editor.row(1).GetColor(), 0x0000FF);
  EXPECT_EQ(editor.rowCount(), 3) << "a click on a tab adds no stop";
  colours.dialogs.choice = 0x00FF00;
  QTest::keyClick(graph, Qt::Key_Space);  // the tab pressed last is a focused button
  EXPECT_EQ(editor.row(1).GetColor(), 0x00FF00);
}

TEST_F(EditorWindowFixture, TypedValueIsClamped) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QLineEdit* box = valueBox(1);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "500");
  graph->setFocus();  // the box loses the focus
  QTRY_COMPARE(box->text(), QString("199"));
  EXPECT_EQ(editor.row(1).GetValue(), 199);
  EXPECT_EQ(editor.stops().tabs()[1].center, 199);
}

TEST_F(EditorWindowFixture, ResetRestoresTheOwnersTable) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  window.findChild<QCheckBox*>("Indiv")->click();
  ASSERT_EQ(editor.rowCount(), 4);
  QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_EQ(editor.lutTable(), control.getLUT());
  EXPECT_EQ(valueBox(0)->text(), "0");
}

TEST_F(EditorWindowFixture, RowsBeyondTheFrameScroll) {
  LutTable table;
  for (int i = 0; i < 300; ++i) table.push_back(LutEntry::stop(static_cast<float>(i), 0, 0, 0));
  editor.SetLutTable(table);
  auto* bar = window.findChild<QScrollBar*>("VScroll1");
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 690 + 300 * 298 - 4320);
  QLineEdit* box = valueBox(2);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "2.5");
  bar->setValue(bar->maximum());
  EXPECT_EQ(editor.row(2).GetValue(), 2.5f) << "an edit in a row that scrolls away is committed to that row";
  ASSERT_NE(valueBox(299), nullptr) << "the last row must be reachable";
  EXPECT_EQ(valueBox(299)->text(), "299");
  EXPECT_EQ(valueBox(0), nullptr);
  EXPECT_LE(window.findChildren<ColorTableRowWidget*>().size(), 20) << "only the rows in view get widgets";
}

TEST_F(EditorWindowFixture, BrowserCancelAndCloseBox) {
  struct FakeBrowser : LutBrowserService {
    void openBrowser(LutEditor& e) override { opened = &e; }
    LutEditor* opened = nullptr;
  } browser;
  QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);  // no browser yet: nothing
  {
    ScopedService<LutBrowserService> scope(browser);
    QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);
  }
  EXPECT_EQ(browser.opened, &editor);
  EXPECT_EQ(services.exit.ends, 0);

  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::mouseClick(window.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  EXPECT_EQ(services.exit.ends, 1) << "Cancel ends the program";
  EXPECT_EQ(editor.rowCount(), 2) << "after restoring the control's table";
  window.close();
  EXPECT_EQ(services.exit.ends, 2) << "the close box ends the program";
  EXPECT_TRUE(services.automation.allReceived().empty());
}

TEST_F(EditorWindowFixture, SaveButtonSavesTheShownLutIntoMyLuts) {
  testing::FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope(dialogs);
  dialogs.file = services.file("myLuts/mine.lut") + std::string(2, '\0');
  editor.setNoDataColor(0x00FF00);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(dialogs.requests.size(), 1u) << "the save button opens the save dialog";
  EXPECT_EQ(dialogs.requests[0].initialDir, services.file("myLuts"));
  EXPECT_EQ(dialogs.requests[0].owner, static_cast<WindowRef>(&window));
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");

  // Saving over it asks first; Cancel keeps the file.
  services.messages.reply = MessageResult::Cancel;
  editor.setNoDataColor(0);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "File exists ...");
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");
}

TEST_F(EditorWindowFixture, TabKeyWalksTheTabsLikeButtons) {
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

// The whole road: the start-up window opens the editor on col.tmp; a stop added with "Individual
// values" and recoloured, then OK writes lut.tmp in the host's colours and notifies the host.
TEST(EditorRoad, OkWritesTheDesignedColours) {
  FakeServices services;
  ScopedColourDialogs colours;
  services.automation.applications.emplace_back("HUEPAINT.MBX");
  services.write("col.tmp", "0,1\r\n100,2\r\n200,1\r\n");
  services.write("lut.tmp", "0,1\r\n100,2\r\n200,3\r\n");
  MILut model;
  StartupWindow window(model);
  EditorWindow& editor = window.lutControl().editorWindow();
  bool clicked = false;
  QTimer::singleShot(0, &editor, [&] {
    editor.findChild<QCheckBox*>("Indiv")->click();
    colours.dialogs.choice = 0x0000FF;  // red
    GraphView* graph = editor.graph();
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->tabRect(1).center().toPoint());
    QTest::mouseClick(editor.findChild<QPushButton*>("OK"), Qt::LeftButton);
    clicked = true;
  });
  window.load();
  ASSERT_TRUE(clicked) << "the editor must be shown modally during the loading";
  EXPECT_EQ(services.read("lut.tmp"), "1.00,0.00\r\n2.00,16711680.00\r\n3.00,16777215.00\r\n");
  EXPECT_EQ(services.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_FALSE(editor.isVisible());
}

}  // namespace
}  // namespace tintora
