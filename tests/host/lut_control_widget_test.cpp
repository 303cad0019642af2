/*
 * Clicks real Qt widgets to check the LUT control's face and the start-up window. The first test
 * goes from the icon to the modal editor and back; the second compares the window's layout with
 * fixed pixel geometry and then presses its OK. The fake services record the program's end and the
 * automation messages, so neither leaves the test.
 */
#include "host/lut_control_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "host/startup_window.h"
#include "support/fakes.h"

namespace tintora {

TEST(LutControlWidget, IconClickOpensTheEditorModally) {
  testing::FakeServices env;
  LUTCtl control;
  LutControlWidget widget(control);
  auto* icon = widget.findChild<QLabel*>("IconImg");
  ASSERT_NE(icon, nullptr) << "the control's face shows its icon as IconImg";
  EXPECT_EQ(icon->toolTip(), QString::fromUtf8("Affecte des couleurs"));
  EXPECT_EQ(widget.size(), QSize(29, 30));

  bool editorWasShown = false;
  // Queued before the click, because the click does not return while the modal editor is open. The
  // timer fires in the editor's own event loop, and pressing OK there lets the click return.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "lut" || !top->isVisible()) continue;
      editorWasShown = top->isModal() && top->windowTitle() == "Palettina";
      top->findChild<QPushButton*>("OK")->click();
    }
  });
  QTest::mouseClick(icon, Qt::LeftButton);
  EXPECT_TRUE(editorWasShown) << "a click on the icon shows the editor modally with its caption";
  EXPECT_EQ(env.topmost.calls.size(), 1u);
}

// The window is built but not loaded, so no editor opens and lut.tmp can be written afterwards.
TEST(StartupWindow, DesignedFace) {
  testing::FakeServices env;
  MILut model;
  StartupWindow window(model);
  EXPECT_EQ(window.windowTitle(), "Colors picker");
  EXPECT_EQ(window.size(), QSize(301, 164));
  const struct { const char* name; QRect geometry; } controls[] = {
      {"Label1", QRect(32, 32, 185, 65)}, {"ColorPicker1", QRect(248, 96, 25, 17)}, {"OK", QRect(240, 128, 57, 25)}};
  for (const auto& c : controls) {
    auto* child = window.findChild<QWidget*>(c.name);
    ASSERT_NE(child, nullptr) << c.name;
    EXPECT_EQ(child->geometry(), c.geometry) << c.name;
  }
  EXPECT_EQ(window.findChild<QWidget*>("LUTCtl1")->pos(), QPoint(248, 24));

  // Its OK ends the program, writing nothing.
  env.write("lut.tmp", "1,2\r\n");
  QTest::mouseClick(window.findChild<QPushButton*>("OK"), Qt::LeftButton);
  EXPECT_EQ(env.exit.ends, 1);
  EXPECT_EQ(env.read("lut.tmp"), "1,2\r\n");
  EXPECT_TRUE(env.automation.allReceived().empty());
}

}  // namespace tintora
