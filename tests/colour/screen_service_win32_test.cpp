/*
 * Reads pixels, pointer and screen size from the live Windows desktop instead of a fake. Two solid
 * windows with a gap between them give known colours at known coordinates, so an offset of one
 * pixel shows up.
 */
#include "colour/screen_service_win32.h"

#include <gtest/gtest.h>

#include "support/win32_test_window.h"

namespace tintora {

using testing::TestWindow;

// The colours are read back from real windows of this test, drawn by the system.
TEST(Win32Screen, ReadsThePixelsOfTheWindowUnderThePoint) {
  TestWindow red(100, 100, 80, 60, RGB(0xC0, 0x20, 0x10));
  TestWindow blue(200, 100, 80, 60, RGB(0x10, 0x30, 0xE0));
  ASSERT_TRUE(red.handle && blue.handle) << "no window could be created (is a display there?)";
  Win32ScreenService screen;

  // Red sits in the lowest byte, so RGB(0xC0, 0x20, 0x10) reads as 0x1020C0.
  EXPECT_EQ(screen.pixelAt({140, 130}), std::optional<int32_t>(0x1020C0));
  EXPECT_EQ(screen.pixelAt({100, 100}), std::optional<int32_t>(0x1020C0)) << "the window's first pixel";
  EXPECT_EQ(screen.pixelAt({279, 159}), std::optional<int32_t>(0xE03010)) << "the other window's last pixel";

  // The strip starts at x = 178: index 1 is 179, the red window's last column, index 2 is in the
  // gap, and index 22 is 200, the blue window's first.
  const auto area = screen.grabArea({178, 120}, 24, 1);
  ASSERT_EQ(area.size(), 24u);
  EXPECT_EQ(area[1], std::optional<int32_t>(0x1020C0));
  EXPECT_NE(area[2], std::optional<int32_t>(0x1020C0)) << "past the window's edge";
  EXPECT_EQ(area[22], std::optional<int32_t>(0xE03010));
}

TEST(Win32Screen, FollowsThePointerAndKnowsTheScreen) {
  Win32ScreenService screen;
  ASSERT_TRUE(SetCursorPos(321, 234));
  testing::pumpMessages(50);
  EXPECT_EQ(screen.cursorPosition(), std::optional<ScreenPoint>(ScreenPoint{321, 234}));

  const auto size = screen.screenSize();
  ASSERT_TRUE(size.has_value());
  EXPECT_GE(size->width, 640);
  EXPECT_GE(size->height, 480);
}

}  // namespace tintora
