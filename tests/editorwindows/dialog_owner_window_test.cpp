#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editorwindows/classes_window.h"
#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"
#include "support_qt/modal_answers.h"
#include "util/bridge_qt.h"
#include "util/file_dialog_qt.h"

namespace tintora {
namespace {

using testing::pressReturn;
using testing::typeName;
using testing::whenModal;

// The file dialogs of the program's own service, not a fake: the owner a window hands it is made into
// the dialog's parent, so an owner that is not that window's widget crashes here as it does for a user.
struct DialogOwnerTest : testing::EditorWindowFixture {
  DialogOwnerTest() {
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      ADD_FAILURE() << "a dialog stayed open";
      while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(10000);
  }
  QtFileDialogService qtDialogs;
  ScopedService<FileDialogService> scope{qtDialogs};
  QTimer watchdog;

  // Presses `press` twice: the dialog cancelled, then given `name` in the folder it opens in. Each
  // time the dialog must stand over `owner`.
  void answerTwice(QWidget* owner, const std::function<void()>& press, const QString& name) {
    for (const bool confirm : {false, true}) {
      SCOPED_TRACE(confirm ? "a path chosen" : "cancelled");
      bool seen = false;
      whenModal<QFileDialog>("CFileDialog", [&](QFileDialog& dialog) {
        seen = true;
        EXPECT_EQ(dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr, owner->window())
            << "the dialog belongs to the window whose button opened it";
        if (!confirm) return dialog.reject();
        typeName(dialog, name);
        pressReturn(dialog);
      });
      press();
      EXPECT_TRUE(seen) << "no file dialog opened";
    }
  }
};

TEST_F(DialogOwnerTest, SaveLegendAsksOverTheDetailsAndWritesTheChosenFile) {
  hundredthsData();
  window.toggleDetails();
  DetailsPanelWindow* details = window.details();
  ASSERT_NE(details, nullptr);
  auto* save = details->findChild<QPushButton*>("SaveLegend");
  ASSERT_NE(save, nullptr);
  answerTwice(details, [&] { QTest::mouseClick(save, Qt::LeftButton); }, "legend.csv");
  EXPECT_EQ(services.read("legend.csv").substr(0, 37), "\xEF\xBB\xBFlabel,from,to,colour,count,share\r\n");
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

TEST_F(DialogOwnerTest, RampFileAsksOverTheClassesWindowAndTakesTheChosenRamp) {
  hundredthsData();
  ASSERT_TRUE(QDir().mkpath(qText(services.file("myLuts"))));
  services.write("myLuts/elsewhere.lut", " 255,2\r\n 0, 0, 255, 0\r\n 1, 0, 16711680, 1\r\n");
  window.openClasses();
  ClassesWindow* classes = window.classes();
  ASSERT_NE(classes, nullptr);
  auto* colours = classes->findChild<QComboBox*>("Colours");
  ASSERT_NE(colours, nullptr);
  const QString before = colours->currentText();
  int pressed = 0;
  answerTwice(
      classes,
      [&] {
        colours->setCurrentIndex(colours->count() - 1);
        if (++pressed == 1) {
          EXPECT_EQ(colours->currentText(), before) << "a cancel keeps the colours";
        }
      },
      "elsewhere.lut");
  // "elsewhere" as myLuts lists it, or "elsewhere.lut" where the chosen path is spelt otherwise (Windows).
  EXPECT_TRUE(colours->currentText().startsWith("elsewhere")) << colours->currentText().toStdString();
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

}  // namespace
}  // namespace tintora
