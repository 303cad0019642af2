// Screen sampling on a real X server: scripts/test.d/50-colour-xvfb.sh runs these under Xvfb with
// QT_QPA_PLATFORM=xcb, and scripts/test.d/35-windows-wine.sh the Windows build under Wine on Xvfb,
// with the screen read as the Windows program reads it. On the offscreen platform there is no
// screen to read and they skip.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "colour/color_dialog_window.h"
#include "colour/mouse_capture_qt.h"
#include "colour/screen_service_qt.h"
#ifdef _WIN32
#include <windows.h>

#include "colour/screen_service_win32.h"
#endif
#include "lut/color_eval.h"
#include "support/colour_fakes.h"
#include "support/fakes.h"

namespace tintora {

namespace {

constexpr int kTimeout = 5000;

QColor toQColor(int32_t c) {
  return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// A frameless window painted in two known colours: `left` left of its middle, `right` from it on.
class Target : public QWidget {
 public:
  Target(int32_t left, int32_t right) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setColors(left, right);
  }
  void setColors(int32_t left, int32_t right) {
    left_ = left;
    right_ = right;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width() / 2, height()), toQColor(left_));
    p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), toQColor(right_));
  }

 private:
  int32_t left_, right_;
};

// A click at the X server (or, on Windows, from the system's input queue), where the capture
// decides which window receives it.
bool clickAnywhere() {
#ifdef _WIN32
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(2, clicks, sizeof(INPUT)) == 2;
#else
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  return !xdotool.isEmpty() && QProcess::execute(xdotool, {"click", "1"}) == 0;
#endif
}

struct ColourXvfb : ::testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb" && QGuiApplication::platformName() != "windows")
      GTEST_SKIP() << "needs a real screen (QT_QPA_PLATFORM=xcb, or -platform windows under Wine), not "
                   << QGuiApplication::platformName().toStdString();
  }
  testing::FakeServices services;
#ifdef _WIN32
  Win32ScreenService screen;
#else
  QtScreenService screen;
#endif
  QtMouseCapture capture;
  ScopedService<ScreenService> screenScope{screen};
  ScopedService<MouseCapture> captureScope{capture};
};

}  // namespace

TEST_F(ColourXvfb, PickAndFiveByFiveFollowKnownPixels) {
  const int32_t green = composeColor(12, 200, 77), purple = composeColor(150, 30, 210);
  Target target(green, purple);
  target.setGeometry(300, 200, 60, 60);
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

  ColorDialogWindow window;
  window.model().setCurrentColor(composeColor(192, 192, 192));
  window.move(600, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const ColorDialogModel& model = window.model();

  // Pick: the pixel under the pointer, live, until a click anywhere.
  QTest::mouseClick(window.findChild<QPushButton*>("cmdPick"), Qt::LeftButton);
  QCursor::setPos(310, 230);
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.currentColor() == green; }, kTimeout))
      << "the dialog must follow the pixels under the pointer";
  QCursor::setPos(345, 230);
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.currentColor() == purple; }, kTimeout))
      << "the dialog must follow the pixels under the pointer";
  // The screen changes under a resting pointer: no new sample until the pointer moves.
  target.setColors(green, composeColor(1, 2, 3));
  QTest::qWait(200);
  EXPECT_EQ(model.currentColor(), purple);
  QCursor::setPos(346, 231);
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.currentColor() == composeColor(1, 2, 3); }, kTimeout))
      << "a pointer that moves again samples again";
  target.setColors(green, purple);

  QCursor::setPos(100, 700);  // over nothing of ours
  QTest::qWait(100);
  ASSERT_TRUE(clickAnywhere()) << "xdotool must be installed to click at the X server";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !model.sampling().sampling(); }, kTimeout)) << "a click must end the mode";
  const int32_t kept = model.currentColor();

  // 5 x 5 across the seam: columns 328 and 329 green, 330 to 332 purple.
  QTest::mouseClick(window.findChild<QPushButton*>("cmd5by5"), Qt::LeftButton);
  EXPECT_TRUE(window.findChild<QWidget*>("pic5x5")->isVisible());
  QCursor::setPos(330, 230);
  const auto mix = [](int a, int b) { return int(std::lround((2 * a + 3 * b) / 5.0)); };
  const int32_t average = composeColor(mix(12, 150), mix(200, 30), mix(77, 210));
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.currentColor() == average; }, kTimeout))
      << "the dialog must follow the pixels under the pointer";
  EXPECT_EQ(model.sampling().cellColor(SamplingModel::kCentreCell), purple);
  EXPECT_EQ(model.sampling().cellColor(0), green);
  EXPECT_NE(kept, average);

  QCursor::setPos(100, 700);
  QTest::qWait(150);  // the tick samples the empty screen there: black
  ASSERT_TRUE(clickAnywhere()) << "xdotool must be installed to click at the X server";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !model.sampling().sampling(); }, kTimeout)) << "a click must end the mode";
  EXPECT_FALSE(window.findChild<QWidget*>("pic5x5")->isVisible());
}

}  // namespace tintora
