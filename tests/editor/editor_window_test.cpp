/*
 * Drives the editor window through its child widgets with synthetic clicks, then checks the table,
 * saved files, exit calls and host messages that result. The fixture cases start from a two-stop
 * table running from 0 to 200, with fakes recording what reaches the services. The last case
 * builds its own services and start-up window, because it follows the path from input files to the
 * written result.
 */
#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "editor/browser_link.h"
#include "editor/graph_view.h"
#include "editor_window_fixture.h"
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
  // findChild matches Qt object names, so renaming a control still compiles but fails here.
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
  // Row 1 is the end stop here and its box is locked; a stop inserted before it becomes row 1 with
  // an enabled box.
  EXPECT_FALSE(valueBox(1)->isEnabled());
}

TEST_F(EditorWindowTest, ResetRestoresTheOwnersTable) {
  // The graph click adds one stop and the check box another, so the table differs from the owner's
  // before the reset.
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  window.findChild<QCheckBox*>("Indiv")->click();
  ASSERT_EQ(editor.rowCount(), 4);
  QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_EQ(editor.lutTable(), control.getLUT());
  EXPECT_EQ(valueBox(0)->text(), "0");
}

TEST_F(EditorWindowTest, BrowserCancelAndCloseBox) {
  struct FakeBrowser : LutBrowserService {
    void openBrowser(LutEditor& e) override { opened = &e; }
    LutEditor* opened = nullptr;
  } browser;
  QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);  // no browser yet: nothing
  {
    // The browser is registered just for this block but declared outside it, so the recorded
    // pointer can be read afterwards.
    ScopedService<LutBrowserService> scope(browser);
    QTest::mouseClick(window.findChild<QPushButton*>("OpenBrowser"), Qt::LeftButton);
  }
  EXPECT_EQ(browser.opened, &editor);
  EXPECT_EQ(services.exit.ends, 0);

  // Without this extra stop, the row count of 2 after Cancel would hold even if nothing were
  // restored.
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  QTest::mouseClick(window.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  EXPECT_EQ(services.exit.ends, 1) << "Cancel ends the program";
  EXPECT_EQ(editor.rowCount(), 2) << "after restoring the control's table";
  window.close();
  EXPECT_EQ(services.exit.ends, 2) << "the close box ends the program";
  EXPECT_TRUE(services.automation.allReceived().empty());
}

TEST_F(EditorWindowTest, SaveButtonSavesTheShownLutIntoMyLuts) {
  testing::FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope(dialogs);
  // The chosen path ends in two NUL characters, yet the file is read back without them: they must
  // not become part of the name.
  dialogs.file = services.file("myLuts/mine.lut") + std::string(2, '\0');
  editor.setNoDataColor(0x00FF00);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(dialogs.requests.size(), 1u) << "the save button opens the save dialog";
  EXPECT_EQ(dialogs.requests[0].initialDir, services.file("myLuts"));
  EXPECT_EQ(dialogs.requests[0].owner, static_cast<WindowRef>(&window));
  // The header starts with the no-data colour, 0x00FF00 being 65280; the last stop's 16777215 is
  // 0xFFFFFF, white.
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");

  // Saving over it asks first; Cancel keeps the file.
  services.messages.reply = MessageResult::Cancel;
  // A changed colour would alter the header if the save went through, so the unchanged text proves
  // the file was kept.
  editor.setNoDataColor(0);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "File exists ...");
  EXPECT_EQ(services.read("myLuts/mine.lut"), " 65280,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");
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
  // Queued before load, which blocks while the editor is modal; the callback then runs inside that
  // event loop and its OK click lets load return.
  QTimer::singleShot(0, &editor, [&] {
    editor.findChild<QCheckBox*>("Indiv")->click();
    colours.dialogs.choice = 0x0000FF;  // red
    GraphView* graph = editor.graph();
    // The tab is looked up after the check box has added the middle stop; before that, index 1
    // would be the end stop.
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->tabRect(1).center().toPoint());
    QTest::mouseClick(editor.findChild<QPushButton*>("OK"), Qt::LeftButton);
    clicked = true;
  });
  window.load();
  ASSERT_TRUE(clicked) << "the editor must be shown modally during the loading";
  // The editor keeps red in the low byte, the host in the high one: 0x0000FF is written as
  // 0xFF0000, or 16711680. Black and white read the same either way.
  EXPECT_EQ(services.read("lut.tmp"), "1.00,0.00\r\n2.00,16711680.00\r\n3.00,16777215.00\r\n");
  EXPECT_EQ(services.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_FALSE(editor.isVisible());
}

}  // namespace
}  // namespace tintora
