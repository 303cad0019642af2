// The whole run in the real windows, with the automation faked: start-up, a colour picked in the
// colour window for a stop, OK in the editor, and that colour in the rewritten lut.tmp.
#include "host/startup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "colour/color_dialog_window.h"
#include "colour/colour_dialog_factory_qt.h"
#include "controls/color_picker_widget.h"
#include "host/startup_model.h"
#include "support/colour_fakes.h"
#include "support/fakes.h"

namespace tintora {

namespace {

QWidget* visibleTopLevel(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == name && top->isVisible()) return top;
  return nullptr;
}

}  // namespace

TEST(StartupWindow, AColourPickedForAStopReachesTheExport) {
  testing::FakeServices env;
  testing::ColourFakes colourFakes(8, 8, 0);
  QtColourDialogFactory factory;
  ScopedService<ColourDialogFactory> factoryScope(factory);
  env.write("col.tmp", "0,1\r\n100,1\r\n");
  env.write("lut.tmp", "0,7\r\n100,8\r\n");  // at the stops: exactly their colours

  MILut model;
  StartupWindow window(model);
  bool picked = false;
  QTimer::singleShot(0, [&] {
    QWidget* editor = visibleTopLevel("lut");
    ASSERT_TRUE(editor) << "start-up opens the editor";
    ColorPickerWidget* firstSwatch = nullptr;  // the swatch of the row of the stop at 0
    for (QWidget* row : editor->findChildren<QWidget*>("ColorTableRow1"))
      if (row->findChild<QLineEdit*>("txtValue")->text() == "0")
        firstSwatch = row->findChild<ColorPickerWidget*>("ColorPicker1");
    ASSERT_TRUE(firstSwatch);
    QTimer::singleShot(0, [&] {
      QWidget* colourWindow = visibleTopLevel("frmColorRef");
      ASSERT_TRUE(colourWindow) << "a click on a stop's swatch opens the colour window";
      for (const auto& [box, text] : {std::pair{"txtR", "1"}, {"txtG", "2"}, {"txtB", "3"}}) {
        auto* edit = colourWindow->findChild<QLineEdit*>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
      }
      QTest::mouseClick(colourWindow->findChild<QPushButton*>("OK"), Qt::LeftButton);
      picked = true;
    });
    QTest::mouseClick(firstSwatch, Qt::LeftButton, {}, ColorPickerWidget::buttonRect().center());
    EXPECT_TRUE(picked);
    editor->findChild<QPushButton*>("OK")->click();
  });
  window.load();
  // Red 1, green 2, blue 3 in the host's encoding: 1 x 65536 + 2 x 256 + 3.
  EXPECT_EQ(env.read("lut.tmp"), "7.00,66051.00\r\n8.00,16777215.00\r\n");
  EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_EQ(env.exit.status, kExitDone);
}

}  // namespace tintora
