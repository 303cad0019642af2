/*
 * Drives the real Qt file dialog through the save command and through CFileDialog, with key
 * presses in place of a user. The fixture installs the Qt service as the FileDialogService, while
 * the other services stay fakes that record messages and keep files in a folder of their own. The
 * calls that show a dialog return only once it closes, so each test registers its answers with
 * whenModal first, then makes the call, then checks the files and messages left behind.
 */
#include "util/file_dialog_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "editor/lut_save.h"
#include "support/fakes.h"
#include "support_qt/modal_answers.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;
using testing::clickButton;
using testing::FakeServices;
using testing::pressReturn;
using testing::typeName;
using testing::whenModal;

const LutTable kTable = {LutEntry::stop(0, kLin, 0, 100), LutEntry::stop(100, kNone, 16777215, 100)};
// The text a save must write for kTable: 255 is the value the tests pass to cmdSaveFlow, 2 the
// number of entries, and the kNone entry carries the code 5.
const std::string kFileText = " 255,2\r\n 0, 0, 0, 100\r\n 100, 5, 16777215, 100\r\n";

struct QtDialogTest : ::testing::Test {
  QtDialogTest() {
    // A dialog that never appears would leave the test waiting: close whatever is open after a while.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      ADD_FAILURE() << "a dialog stayed open";
      while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(10000);
  }
  FakeServices services;
  QtFileDialogService qtDialogs;
  // Declared after qtDialogs, so it is destroyed before the service it refers to.
  ScopedService<FileDialogService> scope{qtDialogs};
  QTimer watchdog;
  std::string myLuts() const { return services.file("myLuts"); }
};

}  // namespace

TEST_F(QtDialogTest, SavesIntoMyLutsAfterTheCreateQuestion) {
  bool seen = false;
  whenModal<QFileDialog>("CFileDialog", [&](QFileDialog& dialog) {
    seen = true;
    EXPECT_EQ(dialog.windowTitle(), "Save your LUT");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog.directory()), QDir(QString::fromStdString(myLuts())));
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{"Lut files (*.lut)", "GMT palettes (*.cpt)", "GDAL colour relief (*.txt)",
                           "QGIS styles (*.xml)", "ParaView presets (*.json)", "All Files (*.*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), "Lut files (*.lut)");
    EXPECT_EQ(dialog.defaultSuffix(), "lut");
    // The name has no extension: the default suffix turns ramp into ramp.lut, the name the
    // question must show.
    typeName(dialog, "ramp");
    // No: the dialog stays open for another name.
    whenModal<QMessageBox>("createPrompt", [](QMessageBox& box) {
      EXPECT_TRUE(box.text().contains("ramp.lut")) << box.text().toStdString();
      clickButton(box, QMessageBox::No);
    });
    pressReturn(dialog);
    EXPECT_TRUE(dialog.isVisible()) << "answering No to the create question must keep the dialog open";
    whenModal<QMessageBox>("createPrompt", [](QMessageBox& box) { clickButton(box, QMessageBox::Yes); });
    pressReturn(dialog);
  });
  cmdSaveFlow(kTable, 255, nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(services.read("myLuts/ramp.lut"), kFileText);
  EXPECT_TRUE(services.messages.shown.empty());
}

// The type picked in the dialog is the format written, and a name typed bare takes its extension.
TEST_F(QtDialogTest, TheChosenTypeIsTheFormatWritten) {
  fs::create_directory(myLuts());
  whenModal<QFileDialog>("CFileDialog", [](QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr) << "Qt's file dialog has no file type box";
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(dialog.selectedNameFilter(), "GMT palettes (*.cpt)");
    EXPECT_EQ(dialog.defaultSuffix(), "cpt");
    typeName(dialog, "ramp");
    whenModal<QMessageBox>("createPrompt", [](QMessageBox& box) { clickButton(box, QMessageBox::Yes); });
    pressReturn(dialog);
  });
  cmdSaveFlow(kTable, 255, nullptr);
  // Compares the two heading lines, 7 and 20 characters with their line ends, and the first digit
  // of the data.
  EXPECT_EQ(services.read("myLuts/ramp.cpt").substr(0, 28), "# ramp\n# COLOR_MODEL = RGB\n0");
  EXPECT_FALSE(fs::exists(myLuts() + "/ramp.lut"));
}

TEST_F(QtDialogTest, AnExistingNameIsAskedAboutOnceByTheSaveItself) {
  fs::create_directory(myLuts());
  services.write("myLuts/old.lut", "old");
  // Cancel has to come first: it must leave the old text in place, which an Ok before it would
  // have replaced.
  for (MessageResult answer : {MessageResult::Cancel, MessageResult::Ok}) {
    services.messages.shown.clear();
    services.messages.reply = answer;
    // No answer is registered for a message box, so a second question from Qt's own dialog would
    // stay open until the watchdog fails the test.
    whenModal<QFileDialog>("CFileDialog", [](QFileDialog& dialog) {
      typeName(dialog, "old.lut");
      pressReturn(dialog);
    });
    cmdSaveFlow(kTable, 255, nullptr);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "File exists ...");
    EXPECT_EQ(services.read("myLuts/old.lut"), answer == MessageResult::Ok ? kFileText : "old");
  }
}

TEST_F(QtDialogTest, EscapeCancelsAndWritesNothing) {
  whenModal<QFileDialog>("CFileDialog", [](QFileDialog& dialog) {
    typeName(dialog, "never");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  cmdSaveFlow(kTable, 255, nullptr);
  // fs::is_empty throws when the folder is missing, so this also demands that myLuts exists after
  // a cancel.
  EXPECT_TRUE(fs::is_empty(myLuts()));
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(QtDialogTest, AnOpenDialogReturnsTheChosenFileAndItsName) {
  services.write("a.lut", "x");
  whenModal<QFileDialog>("CFileDialog", [](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"A (*.a *.lut)"}));
    typeName(dialog, "a.lut");
    pressReturn(dialog);
  });
  CFileDialog dialog;
  dialog.InitialDir = services.folder.folder;
  // Semicolons between patterns become blanks in Qt's form: A (*.a *.lut).
  dialog.Filter = "A|*.a;*.lut";
  dialog.Flags = ofn::kFileMustExist;
  ASSERT_TRUE(dialog.Show(true));
  EXPECT_EQ(fs::path(dialog.FileName), fs::path(services.file("a.lut")));
  EXPECT_EQ(dialog.FileTitle, "a.lut");
}

}  // namespace tintora
