// The road from a swatch through the colour dialog and back, with the real swatch model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "colour/color_dialog_window.h"
#include "colour/colour_dialog_factory_qt.h"
#include "controls/color_picker_model.h"
#include "lut/color_eval.h"
#include "support/colour_fakes.h"
#include "support/fakes.h"

namespace tintora {

namespace {

ColorDialogWindow* openDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<ColorDialogWindow*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// Runs `act` on the dialog once the swatch has opened it.
template <class Act>
void whenOpen(Act act) {
  QTimer::singleShot(0, [act] {
    ColorDialogWindow* dialog = openDialog();
    ASSERT_TRUE(dialog) << "a click on the swatch must open the colour dialog";
    act(*dialog);
  });
}

}  // namespace

// The real colour window behind a swatch, with the screen, the mouse and the system dialog faked.
struct SwatchDialog : ::testing::Test {
  testing::FakeServices services;
  testing::FakeScreen screen{8, 8};
  testing::FakeCapture capture;
  testing::FakeSystemDialog systemDialog;
  QtColourDialogFactory factory;
  ScopedService<ScreenService> screenScope{screen};
  ScopedService<MouseCapture> captureScope{capture};
  ScopedService<SystemColorDialog> dialogScope{systemDialog};
  ScopedService<ColourDialogFactory> factoryScope{factory};
};

TEST_F(SwatchDialog, OkWritesTheSwatchAndCancelLeavesIt) {
  ColorPicker swatch;
  swatch.setColor(composeColor(50, 50, 50));
  std::vector<int32_t> reported;
  swatch.colorSet = [&reported](int32_t& c) { reported.push_back(c); };

  whenOpen([](ColorDialogWindow& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtR")->text(), "50") << "the dialog opens on the swatch's colour";
    QLineEdit* red = dialog.findChild<QLineEdit*>("txtR");
    red->selectAll();
    QTest::keyClicks(red, "200");
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK"), Qt::LeftButton);
  });
  swatch.UserControl_Click();
  EXPECT_EQ(swatch.color(), composeColor(200, 50, 50));
  EXPECT_EQ(reported, std::vector<int32_t>{composeColor(200, 50, 50)});

  whenOpen([](ColorDialogWindow& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtB"), "9");
    QTest::mouseClick(dialog.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  });
  swatch.UserControl_Click();
  EXPECT_EQ(swatch.color(), composeColor(200, 50, 50));
  EXPECT_EQ(reported.size(), 1u) << "Cancel must not write the swatch";
}

// The dialog is owned by the window the swatch sits in, so it cannot be hidden behind it; here the
// window Qt falls back on when it knows no active one (a modal window).
TEST_F(SwatchDialog, TheDialogIsOwnedByTheWindowThatOpenedIt) {
  QWidget opener;
  opener.setWindowModality(Qt::ApplicationModal);
  opener.show();
  ColorPicker swatch;
  QWindow* owner = nullptr;
  whenOpen([&owner](ColorDialogWindow& dialog) {
    owner = dialog.windowHandle()->transientParent();
    QTest::mouseClick(dialog.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  });
  swatch.UserControl_Click();
  EXPECT_EQ(owner, opener.windowHandle()) << "the colour dialog must be owned by the window it was opened from";
}

}  // namespace tintora
