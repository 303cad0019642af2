/*
 * Runs the real browser window with simulated mouse and key input and checks what its widgets show
 * and what reaches the editor. Some tests own a LutBrowserWindow and act on it directly. Others go
 * through QtLutBrowserService, whose openBrowser returns only once the browser is done. Those
 * queue their actions with a zero timer before the call, so that they run inside the browser's
 * event loop, and check the results after it returns.
 */
#include "browser/lut_browser_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "browser/browser_service_qt.h"
#include "browser/color_bar_row_widget.h"
#include "editor/editor_model.h"
#include "host/lut_control_model.h"
#include "support/build_paths.h"
#include "support/value_pairs.h"
#include "support/fakes.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;
using testing::FakeServices;

// The folder has to be filled before a window is made, since the tests expect the files to be
// listed straight away. With these two files, index 0 is five_stops (0 to 40) and index 1 is
// two_stops (0 to 10).
struct LutBrowserWindowTest : ::testing::Test {
  FakeServices services;

  LutBrowserWindowTest() {
    fs::create_directories(services.file("myLuts"));
    for (const char* name : {"five_stops.lut", "two_stops.lut"})
      fs::copy_file(std::string(TINTORA_TEST_DATA) + "/luts/" + name, services.file("myLuts/") + name);
  }

  // Scrolls the item into view first, because the click goes to a point in the viewport and would
  // miss an item outside it. The function returns void because ASSERT_EQ needs that, and a failure
  // here leaves only this helper, not the calling test.
  static void clickFile(QListWidget* files, const QString& name) {
    const auto items = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << "the file list should show " << name.toStdString();
    files->scrollToItem(items[0]);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items[0]).center());
  }
  // Right-clicks a file and picks "Classify again" in the file list's menu; whether the entry could be
  // picked (it is there but off for a file without classes).
  static bool classifyAgainFromMenu(QListWidget* files, const QString& name) {
    const auto items = files->findItems(name, Qt::MatchExactly);
    // Without exactly one match there is no item to aim at, so no menu is opened.
    if (items.size() != 1) return false;
    const QPoint at = files->visualItemRect(items[0]).center();
    bool picked = false, found = false;
    // Queued before the event is sent: the menu runs its own event loop, and sendEvent does not
    // return until the menu has closed. The timer fires inside that loop, where the menu is the
    // active popup, and the locals it captures by reference are still alive.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* again = menu ? menu->findChild<QAction*>("ClassifyAgain") : nullptr;
      found = again != nullptr;
      if (again && again->isEnabled()) {
        menu->setActiveAction(again);
        QTest::keyClick(menu, Qt::Key_Return);
        picked = true;
      } else if (menu) {
        // A disabled entry cannot be picked, so the menu is closed here; otherwise its loop would
        // go on waiting and sendEvent would not return.
        menu->close();
      }
    });
    // The event needs the point twice, in viewport coordinates to find the file under it and in
    // screen coordinates to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, files->viewport()->mapToGlobal(at));
    QApplication::sendEvent(files->viewport(), &event);
    EXPECT_TRUE(found) << "the file list's menu needs its ClassifyAgain entry";
    return picked;
  }
  // The rows share one object name, and the browser keeps a hidden row before the first file is
  // clicked, so hidden ones are left out. isVisibleTo asks whether a row would show if the window
  // did, which also works while the window is hidden. The tests take the result as being in row
  // order.
  static QList<ColorBarRowWidget*> visibleRows(QWidget& window) {
    QList<ColorBarRowWidget*> rows;
    for (auto* row : window.findChildren<ColorBarRowWidget*>("ColorTableRow1"))
      if (row->isVisibleTo(&window)) rows << row;
    return rows;
  }
};

TEST_F(LutBrowserWindowTest, OnAScreenSmallerThanTheDesignCancelStaysInView) {
  LutBrowserWindow window;
  window.show();
  // A 1280 x 1024 screen at a scale factor of 2 has 640 x 512 logical pixels.
  window.fitInto(QRect(0, 0, 640, 512));
  EXPECT_LE(window.frameGeometry().right(), 640);
  auto* cancel = window.findChild<QPushButton*>("Cancel");
  ASSERT_NE(cancel, nullptr);
  // The button's geometry is relative to its parent, so it is held against the window's width and
  // against 0, not against screen positions.
  EXPECT_LE(cancel->geometry().right(), window.width()) << "Cancel must stay inside the window";
  EXPECT_GE(cancel->geometry().left(), 0);
}

TEST_F(LutBrowserWindowTest, ClickingFilesAddsRowsAndOptionsRefitThemAll) {
  LutBrowserWindow window;
  window.model().setDataMin(12);
  window.model().setDataMax(25);
  window.show();
  EXPECT_EQ(window.windowTitle(), "LUT Browser");
  auto* files = window.findChild<QListWidget*>("FileList");
  ASSERT_TRUE(files);
  EXPECT_EQ(files->count(), 2);

  clickFile(files, "five_stops.lut");
  ASSERT_EQ(visibleRows(window).size(), 1) << "a click on a file shows it in a row";
  auto* first = visibleRows(window)[0];
  EXPECT_EQ(first->findChild<QLineEdit*>("Pathtxt")->text().toStdString(), services.file("myLuts/five_stops.lut"));
  // Under the default option a row keeps the file's own range, so it starts at 0 and not at the
  // data minimum 12.
  EXPECT_EQ(first->findChild<QLineEdit*>("minVal")->text(), "0");

  clickFile(files, "five_stops.lut");
  const auto rows = visibleRows(window);
  ASSERT_EQ(rows.size(), 2) << "the same file clicked twice shows two rows";
  // QRect::bottom() is top + height - 1, so adding 1 means that the second row touches the first
  // with no gap and no overlap.
  EXPECT_EQ(rows[1]->geometry().top(), rows[0]->geometry().bottom() + 1);

  // The buttons count from 1 and the model's options from 0: Option3 is option 2, which fits each
  // row to the data range.
  QTest::mouseClick(window.findChild<QRadioButton*>("Option3"), Qt::LeftButton);
  for (auto* row : visibleRows(window)) {
    EXPECT_EQ(row->findChild<QLineEdit*>("minVal")->text(), "12") << "every row refits to the data";
    EXPECT_EQ(row->findChild<QLineEdit*>("MaxVal")->text(), "25");
  }
  EXPECT_TRUE(window.findChild<QRadioButton*>("Option3")->isChecked());
}

TEST_F(LutBrowserWindowTest, LastUsedComesFirstAndOpensTheLastExportsLut) {
  // Has to be in place before the window lists the folder. The list shows the label "Last used",
  // while the row's path must still name last.lut.
  fs::copy_file(std::string(TINTORA_TEST_DATA) + "/luts/two_stops.lut", services.file("myLuts/last.lut"));
  LutBrowserWindow window;
  window.show();
  auto* files = window.findChild<QListWidget*>("FileList");
  ASSERT_TRUE(files);
  ASSERT_EQ(files->count(), 3);
  EXPECT_EQ(files->item(0)->text(), "Last used");
  clickFile(files, "Last used");
  ASSERT_EQ(visibleRows(window).size(), 1);
  EXPECT_EQ(visibleRows(window)[0]->findChild<QLineEdit*>("Pathtxt")->text().toStdString(),
            services.file("myLuts/last.lut"));
}

TEST_F(LutBrowserWindowTest, TheFileTypeChoiceListsEveryColourRamp) {
  // Plain numbers instead of percentages are taken as values, so the row's maximum is 10 as
  // written in the file.
  std::ofstream(services.file("myLuts/relief.txt")) << "0 255 0 0\n10 0 0 255\n";
  LutBrowserWindow window;
  window.show();
  auto* files = window.findChild<QListWidget*>("FileList");
  auto* type = window.findChild<QComboBox*>("FileType");
  ASSERT_TRUE(files && type) << "the browser needs its FileType choice beside FileList";
  EXPECT_EQ(type->currentText(), "LUT files");
  EXPECT_EQ(files->count(), 2);
  EXPECT_GT(type->geometry().top(), files->geometry().bottom()) << "the choice sits below the file list";

  // The key press changes the choice as a user would, so the test also covers the signal that
  // makes the file list fill again.
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Down);
  EXPECT_EQ(type->currentText(), "All colour ramps");
  ASSERT_EQ(files->count(), 3) << "GDAL colour text is listed beside the .lut files";
  clickFile(files, "relief.txt");
  ASSERT_EQ(visibleRows(window).size(), 1);
  EXPECT_EQ(visibleRows(window)[0]->findChild<QLineEdit*>("MaxVal")->text(), "10");
}

TEST_F(LutBrowserWindowTest, ManyRowsScrollToTheLast) {
  LutBrowserWindow window;
  window.show();
  // Clicks go to the model directly, which is quicker than the mouse; the window still has to add
  // a row widget for each one.
  for (int i = 0; i < 60; ++i) window.model().FileList_Click(0);
  auto* bar = window.findChild<QScrollBar*>("VScroll1");
  ASSERT_TRUE(bar->isVisible()) << "rows taller than the panel need the vertical scroll bar";
  bar->setValue(bar->maximum());
  auto* content = window.findChild<QWidget*>("RowColContainer");
  auto* frame = window.findChild<QWidget*>("RowColContainerSup");
  const auto rows = visibleRows(window);
  ASSERT_EQ(rows.size(), 60);
  // The content slides inside the frame and has a negative top once scrolled. Adding that top
  // turns the row's bottom into frame coordinates.
  const int lastBottom = content->geometry().top() + rows.back()->geometry().bottom();
  EXPECT_LE(lastBottom, frame->height()) << "the last row must be reachable";
  // The lower bound catches scrolling too far: the last row must end less than two row heights
  // above the frame's bottom edge.
  EXPECT_GT(lastBottom, frame->height() - 2 * rows.back()->height());
}

TEST_F(LutBrowserWindowTest, RowShowsMarkerReadOutAndSwapsPathColours) {
  LutBrowserWindow window;
  // Data of -5 to 5 on a LUT of 0 to 10 overlap it from 0 to 5, so the marker has to start at the
  // bar's left edge and end at its middle.
  window.model().setDataMin(-5);
  window.model().setDataMax(5);
  window.show();
  window.model().FileList_Click(1);  // two_stops: 0 to 10
  ColorBarRowWidget* row = visibleRows(window).at(0);
  auto* marker = row->findChild<QWidget*>("Line1");
  ASSERT_TRUE(marker->isVisibleTo(row));
  auto* bar = row->findChild<QWidget*>("ColorBar");
  EXPECT_EQ(marker->geometry().left(), bar->geometry().left())
      << "data starting left of the bar start the marker there";
  EXPECT_NEAR(marker->geometry().right(), bar->geometry().center().x(), 2);
  EXPECT_EQ(marker->palette().color(QPalette::Window), QColor(255, 0, 0));

  // Half of the bar's width on 0 to 10 reads as 5. The leading space is part of the expected text.
  QTest::mouseMove(bar, QPoint(bar->width() / 2, bar->height() / 2));
  EXPECT_EQ(bar->toolTip(), " 5");

  auto* path = row->findChild<QLineEdit*>("Pathtxt");
  const QColor ground = path->palette().color(QPalette::Base);
  QTest::mouseClick(path, Qt::LeftButton);
  EXPECT_NE(path->palette().color(QPalette::Base), ground);
  QTest::mouseClick(path, Qt::LeftButton);
  EXPECT_EQ(path->palette().color(QPalette::Base), ground) << "two clicks leave the colours as they were";
}

TEST_F(LutBrowserWindowTest, SelectHandsTheFittedLutToTheEditorAndHides) {
  LutEditor editor;
  editor.DefaultLUT();  // data 0 to 200
  QtLutBrowserService service;
  bool clicked = false;
  // The window is fetched from the service inside the timer, when openBrowser has already put it
  // up. The flag is set last, so it proves that the steps ran through to the click.
  QTimer::singleShot(0, [&] {
    LutBrowserWindow* window = service.window();
    ASSERT_TRUE(window && window->isVisible());
    window->model().FileList_Click(0);  // five_stops: 0 to 40, no-data white
    auto* select = visibleRows(*window).at(0)->findChild<QPushButton*>("SelectBtn");
    QTest::mouseClick(select, Qt::LeftButton);
    clicked = true;
  });
  service.openBrowser(editor);
  ASSERT_TRUE(clicked);
  ASSERT_TRUE(service.window());
  EXPECT_FALSE(service.window()->isVisible()) << "a choice hides the browser";
  EXPECT_EQ(editor.noDataColor(), 16777215);
  ASSERT_GE(editor.lutTable().size(), 2u);
  EXPECT_EQ(editor.lutTable().front().value, 0);
  // The LUT in the file ends at 40, but the editor's data run to 200, so the table must have been
  // stretched to them on its way to the editor.
  EXPECT_EQ(editor.lutTable().back().value, 200);

  // Opened again, the browser keeps its rows; Escape presses Cancel and changes nothing.
  const LutTable before = editor.lutTable();
  // The service keeps the hidden window between openings, so the row from the first one is still
  // there.
  QTimer::singleShot(0, [&] {
    LutBrowserWindow* window = service.window();
    EXPECT_EQ(visibleRows(*window).size(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
  });
  service.openBrowser(editor);
  EXPECT_FALSE(service.window()->isVisible());
  EXPECT_EQ(editor.lutTable(), before);
  service.unload();
}

TEST_F(LutBrowserWindowTest, ClassifyAgainOnAFileWithItsClassesRecolourTheEditor) {
  std::ofstream(services.file("myLuts/five_stops.classes")) << "method=jenks\nclasses=3\n";
  LUTCtl control;
  CellTable pairs = testing::oneObjectEach(testing::kThreeClusters);
  // Classifying again needs values to class, so the editor is taken from a control that has been
  // given some. The editor is a reference into the control, which therefore has to outlive its use
  // here.
  control.SetValues(pairs, -1, 2);
  LutEditor& editor = control.editor();
  QtLutBrowserService service;
  bool triggered = false;
  QTimer::singleShot(0, [&] {
    LutBrowserWindow* window = service.window();
    ASSERT_TRUE(window && window->isVisible());
    auto* files = window->findChild<QListWidget*>("FileList");
    ASSERT_TRUE(files);
    // The order matters: the disabled entry must leave the browser open, and only the second call,
    // which succeeds, ends the showing and lets openBrowser return.
    EXPECT_FALSE(classifyAgainFromMenu(files, "two_stops.lut")) << "two_stops has no classes beside it";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(classifyAgainFromMenu(files, "five_stops.lut"));
    triggered = true;
  });
  service.openBrowser(editor);
  ASSERT_TRUE(triggered);
  EXPECT_FALSE(service.window()->isVisible()) << "classifying again hides the browser";
  // Three classes give four rows: the two ends and the breaks 6.5 and 21 between them. Both breaks
  // can be held exactly in a float, so comparing for equality works.
  ASSERT_EQ(editor.rowCount(), 4);
  EXPECT_EQ(editor.row(1).GetValue(), 6.5f);
  EXPECT_EQ(editor.row(2).GetValue(), 21.0f);
  service.unload();
}

TEST_F(LutBrowserWindowTest, TheCloseBoxUnloadsTheBrowser) {
  LutEditor editor;
  QtLutBrowserService service;
  QTimer::singleShot(0, [&] {
    // Adds a row and moves the option off its default, so the next opening can show that neither
    // outlived the close box.
    service.window()->model().FileList_Click(0);
    service.window()->findChild<QRadioButton*>("Option2")->click();
    service.window()->close();
  });
  service.openBrowser(editor);
  EXPECT_FALSE(service.window()) << "the close box unloads the window";

  // Starts at -1 so that a timer that did not run cannot pass for an empty list of rows.
  int rows = -1;
  bool firstOption = false;
  QTimer::singleShot(0, [&] {
    rows = static_cast<int>(visibleRows(*service.window()).size());
    firstOption = service.window()->findChild<QRadioButton*>("Option1")->isChecked();
    // Cancel hides the window without unloading it, which is why service.window() can still be
    // used after this opening.
    service.window()->findChild<QPushButton*>("Cancel")->click();
  });
  service.openBrowser(editor);
  EXPECT_EQ(rows, 0) << "the next opening starts with no rows";
  EXPECT_TRUE(firstOption);
  EXPECT_EQ(service.window()->model().option(), 0);
  service.unload();
}

// Rates of 0.012 to 0.301 on a LUT of 0 to 40 come out in one colour: the row says so until Warp
// fits the LUT to them; the options stay as they are.
TEST_F(LutBrowserWindowTest, ARowSaysWhenItsFitHidesTheData) {
  LutBrowserWindow window;
  window.model().setDataMin(0.012f);
  window.model().setDataMax(0.301f);
  window.show();
  clickFile(window.findChild<QListWidget*>("FileList"), "five_stops.lut");
  ASSERT_EQ(visibleRows(window).size(), 1);
  ColorBarRowWidget* row = visibleRows(window)[0];
  auto* note = row->findChild<QLabel*>("FitNote");
  ASSERT_NE(note, nullptr) << "the row needs a label named FitNote";
  EXPECT_TRUE(note->isVisibleTo(row));
  // The data span 0.301 - 0.012 = 0.289, which is 0.72 % of the LUT's 40 and is shown as 0.7 %.
  EXPECT_EQ(note->toolTip().toStdString(), "the data use 0.7 % of this LUT: Warp fits it to them");
  EXPECT_TRUE(window.findChild<QRadioButton*>("Option1")->isChecked()) << "the default option stays";
  QTest::mouseClick(window.findChild<QRadioButton*>("Option3"), Qt::LeftButton);
  EXPECT_FALSE(note->isVisibleTo(row)) << "fitted by Warp, the row has nothing to say";
}

TEST_F(LutBrowserWindowTest, TheBarPaintsTheRampAcrossItsWidth) {
  // The widget keeps working on this model, so the model is declared first and destroyed last. The
  // table is set after show(), which means that the widget has to follow a change made while it is
  // visible.
  ColorBarRow model;
  ColorBarRowWidget row(model);
  row.show();
  // Red at 0 to blue at 100, linear.
  model.setLut({LutEntry{0, 0, 255, 100, true}, LutEntry{100, 0, 255 * 65536, 100, true}});
  auto* bar = row.findChild<QWidget*>("ColorBar");
  // Pixels are addressed by the picture's own size, since a grab on a scaled screen has more
  // pixels than the widget's logical width.
  const QImage picture = bar->grab().toImage();
  const int y = picture.height() / 2;
  EXPECT_EQ(picture.pixelColor(0, y), QColor(255, 0, 0)) << "the bar starts in the first stop's colour";
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, y), QColor(1, 0, 254)) << "and ends one step short of the last";
  // Halfway between 255 and 0 is 127.5 for both channels; the tolerance of 2 takes up the rounding
  // of the pixel position and of the colour.
  const QColor middle = picture.pixelColor(picture.width() / 2, y);
  EXPECT_NEAR(middle.red(), 128, 2);
  EXPECT_NEAR(middle.blue(), 128, 2);
  EXPECT_EQ(row.findChild<QLineEdit*>("minVal")->text(), "0");
  EXPECT_EQ(row.findChild<QLineEdit*>("MaxVal")->text(), "100");
}

}  // namespace
}  // namespace tintora
