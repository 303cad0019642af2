/*
 * Drives the editor window with clicks and keys and checks the results in its controls, in the LUT
 * editor behind it and in the recorded services. Most tests start from the fixture's two stops,
 * where a click on the graph adds a stop and "Individual values" adds those of the data, so the
 * row count tells which edits are in force. The last test leaves the fixture and runs from the
 * start-up window to the exported file.
 */
#include "editorwindows/editor_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "editor/browser_link.h"
#include "editor/graph_view.h"
#include "editorwindows/editor_window_fixture.h"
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
using EditorWindowTest = testing::EditorWindowFixture;

TEST_F(EditorWindowTest, ShowsTheDesignedControls) {
  for (const char* name : {"RowColContainerSup", "VScroll1", "RowColContainer", "Graph", "ColorBar", "Xtxt",
                           "OpenBrowser", "cmdSave", "Command1", "Cancel", "OK", "NoDataColor", "Label1", "Indiv"})
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << "missing control " << name;
  EXPECT_EQ(window.windowTitle(), "Palettina");
  EXPECT_EQ(window.size(), QSize(548, 314));
  // The captions as they read (an access key only underlines a letter).
  EXPECT_EQ(window.findChild<QPushButton*>("Command1")->text().remove('&'), "Reset");
  EXPECT_EQ(window.findChild<QCheckBox*>("Indiv")->text().remove('&'), "Individual values");
  EXPECT_FALSE(window.findChild<QScrollBar*>("VScroll1")->isVisible());
  ASSERT_NE(valueBox(1), nullptr);
  EXPECT_EQ(valueBox(1)->text(), "200");
  // Row 1 is the last stop here, and its value cannot be typed over.
  EXPECT_FALSE(valueBox(1)->isEnabled());
}

TEST_F(EditorWindowTest, ResetRestoresTheOwnersTable) {
  const LutTable given = editor.lutTable();
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  window.findChild<QCheckBox*>("Indiv")->click();
  // Two stops given, one added by the click at 50 and one by the box make four.
  ASSERT_EQ(editor.rowCount(), 4);
  QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_FALSE(window.findChild<QCheckBox*>("Indiv")->isChecked()) << "Reset unticks \"Individual values\"";
  EXPECT_EQ(editor.lutTable(), given);
  EXPECT_EQ(valueBox(0)->text(), "0");
}

TEST_F(EditorWindowTest, BrowserCancelAndCloseBox) {
  struct FakeBrowser : LutBrowserService {
    void openBrowser(LutEditor& e) override { opened = &e; }
    LutEditor* opened = nullptr;
  } browser;
  // With no browser service installed the button must do nothing; the same click inside the scope
  // below reaches the fake.
  QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);  // no browser yet: nothing
  {
    ScopedService<LutBrowserService> scope(browser);
    QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);
  }
  EXPECT_EQ(browser.opened, &editor);
  // Opening the browser must not count as an end of the program; the checks below count on from
  // this zero.
  EXPECT_EQ(services.exit.ends, 0);

  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::mouseClick(window.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  // The fake exit only counts and returns, so the window can still be examined after Cancel and
  // closed for a second end.
  EXPECT_EQ(services.exit.ends, 1) << "Cancel ends the program";
  EXPECT_EQ(editor.rowCount(), 2) << "after restoring the control's table";
  window.close();
  EXPECT_EQ(services.exit.ends, 2) << "the close box ends the program";
  EXPECT_TRUE(services.automation.allReceived().empty());
}

TEST_F(EditorWindowTest, SaveButtonSavesTheShownLutIntoMyLuts) {
  testing::FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope(dialogs);
  // Two zero bytes follow the name, so the save must cut the name at the first of them for the
  // file to be found under its plain name below. The count constructor is needed because a literal
  // of zero bytes would make an empty string.
  dialogs.file = services.file("myLuts/mine.lut") + std::string(2, '\0');
  editor.setNoDataColor(0x00FF00);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(dialogs.requests.size(), 1u) << "the save button opens the save dialog";
  EXPECT_EQ(dialogs.requests[0].initialDir, services.file("myLuts"));
  EXPECT_EQ(dialogs.requests[0].owner.widget(), &window);
  // The first line holds the no-data colour, 0x00FF00 = 65280, and the number of stops, 2. The
  // stop at 200 is white, 0xFFFFFF = 16777215.
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");

  // Saving over it asks first; Cancel keeps the file.
  services.messages.reply = MessageResult::Cancel;
  // A changed no-data colour makes an overwrite visible: the first line would then start with 0
  // and no longer with 65280.
  editor.setNoDataColor(0);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "File exists ...");
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");
}

TEST_F(EditorWindowTest, UndoAndRedoKeys) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  ASSERT_EQ(editor.rowCount(), 3);
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.rowCount(), 2) << "Ctrl+Z undoes the added stop";
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.rowCount(), 3) << "Ctrl+Shift+Z redoes it";
  // Undone once more, so that Ctrl+Y has a step to redo.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.rowCount(), 3) << "Ctrl+Y redoes too";
  for (const char* name : {"OpenBrowser", "cmdSave"})
    EXPECT_FALSE(window.findChild<QPushButton*>(name)->toolTip().isEmpty()) << name << " says what it does";
}

// The box's mark goes back and forth with the stops it added; a later edit undone leaves it.
TEST_F(EditorWindowTest, UndoTakesBackTheMarkOfIndividualValues) {
  auto* box = window.findChild<QCheckBox*>("Indiv");
  box->click();
  ASSERT_EQ(editor.rowCount(), 3);
  // The history now holds two steps, the box's stop and then this one: 3 rows become 4, the first
  // undo returns to 3 with the mark kept, the second to 2 with the mark cleared.
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(box->isChecked()) << "undoing the stop added after it keeps the mark";
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_FALSE(box->isChecked()) << "Ctrl+Z undoing \"Individual values\" clears its mark";
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.rowCount(), 3);
  EXPECT_TRUE(box->isChecked()) << "redo sets it again";
}

// A value wider than its box shows with the digits that fit, not the tail of its text; typing in
// the box starts from the whole text.
TEST_F(EditorWindowTest, AValueBoxShowsALargeValueInAFormThatFits) {
  CellTable pairs(1, 3, 1, 2);
  // Close together and ten digits long, so the whole text does not fit a box. Rounded to two
  // digits the middle value reads 1.4e9, about 0.2 % off and well within the 5 % allowed below.
  const double values[] = {1.39e9, 1.397715e9, 1.41e9};
  for (int i = 1; i <= 3; ++i) {
    pairs.at(i, 1) = Cell(values[i - 1]);
    pairs.at(i, 2) = Cell(1.0);
  }
  control.SetValues(pairs, -1, 2);
  window.findChild<QCheckBox*>("Indiv")->click();
  // The data hold three different values and the first and last are the end stops already, so the
  // box adds just the middle one.
  ASSERT_EQ(editor.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    QLineEdit* box = valueBox(row);
    ASSERT_NE(box, nullptr);
    const QString shown = box->text();
    // Fusion's one-pixel frame and the edit's two-pixel margins take 3 pixels on each side.
    EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), box->width() - 6) << shown.toStdString() << " is cut";
    // The digits that fit: at least two, so the value is within 5 %.
    EXPECT_NEAR(shown.toDouble(), editor.row(row).GetValue(), 0.05 * editor.row(row).GetValue()) << shown.toStdString();
  }
  // The middle row is used because its box takes typing; the last stop's box is disabled.
  QTest::mouseClick(valueBox(1), Qt::LeftButton);
  ASSERT_TRUE(valueBox(1)->hasFocus());
  EXPECT_EQ(valueBox(1)->text(), "1.397715E+09") << "the box being typed in holds the whole text";
}

// The whole road: the start-up window opens the editor on col.tmp; a stop added with "Individual
// values" and recoloured, then OK writes lut.tmp in the host's colours and notifies the host.
TEST(EditorRoad, OkWritesTheDesignedColours) {
  FakeServices services;
  ScopedColourDialogs colours;
  services.automation.applications.emplace_back("HUEPAINT.MBX");
  // Each line of col.tmp is a value and its count; each line of lut.tmp is a value and the number
  // of the object that has it.
  services.write("col.tmp", "0,1\r\n100,2\r\n200,1\r\n");
  services.write("lut.tmp", "0,1\r\n100,2\r\n200,3\r\n");
  MILut model;
  StartupWindow window(model);
  EditorWindow& editor = window.lutControl().editorWindow();
  // Set at the end of the callback and checked after load(), so the test cannot pass when the
  // editor's loop did not run it.
  bool clicked = false;
  // load() blocks while the editor is open, so the clicks are queued beforehand and run inside the
  // editor's own event loop.
  QTimer::singleShot(0, &editor, [&] {
    // This comes first because it adds the stop at 100, which makes tab 1 the middle one. With two
    // stops tab 1 would be the white one at 200.
    editor.findChild<QCheckBox*>("Indiv")->click();
    colours.dialogs.choice = 0x0000FF;  // red
    GraphView* graph = editor.graph();
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->tabRect(1).center().toPoint());
    QTest::mouseClick(editor.findChild<QPushButton*>("OK"), Qt::LeftButton);
    clicked = true;
  });
  window.load();
  ASSERT_TRUE(clicked) << "the editor must be shown modally during the loading";
  // Objects 1, 2 and 3 have the values 0, 100 and 200. Red is 0x0000FF in the editor and is
  // written as 0xFF0000 = 16711680, with the red and blue bytes exchanged; black and white read
  // the same both ways.
  EXPECT_EQ(services.read("lut.tmp"), "1.00,0.00\r\n2.00,16711680.00\r\n3.00,16777215.00\r\n");
  EXPECT_EQ(services.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_FALSE(editor.isVisible());
}

}  // namespace
}  // namespace tintora
