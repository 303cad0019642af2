/*
 * Drives FormOnTop with the Win32 placement on a real window, while the fake services collect the
 * messages it shows. One test turns the topmost state on and off and watches the window's style
 * and rectangle; the other passes a dead handle and reads the report. Both need a desktop on which
 * a window can be created.
 */
#include "util/topmost_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/fakes.h"
#include "util/misc_files.h"

namespace tintora {

namespace {

// A real top-level window, shown, destroyed with the test.
class ShownWindow {
 public:
  ShownWindow() {
    handle = CreateWindowExA(0, "STATIC", "Tintora topmost test", WS_OVERLAPPEDWINDOW, 120, 90, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (handle) ShowWindow(handle, SW_SHOWNORMAL);
  }
  // The handle is null when creation failed or when a test has destroyed the window itself.
  ~ShownWindow() {
    if (handle) DestroyWindow(handle);
  }
  bool topmost() const { return (GetWindowLongA(handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
  RECT rect() const {
    RECT r{};
    GetWindowRect(handle, &r);
    return r;
  }
  HWND handle = nullptr;
};

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(Win32Topmost, FormOnTopChangesOnlyTheStackingState) {
  testing::FakeServices services;
  Win32TopmostPlacement placement;
  ScopedService<TopmostPlacement> real(placement);
  ShownWindow window;
  ASSERT_TRUE(window.handle) << "no window could be created (is a display there?)";
  const RECT before = window.rect();
  ASSERT_FALSE(window.topmost());

  FormOnTop(window.handle, true);
  EXPECT_TRUE(window.topmost());
  EXPECT_TRUE(sameRect(window.rect(), before)) << "the window must keep its place and size";

  FormOnTop(window.handle, false);
  EXPECT_FALSE(window.topmost());
  EXPECT_TRUE(sameRect(window.rect(), before));
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST(Win32Topmost, AFailingCallIsReportedUnderTheRoutinesName) {
  testing::FakeServices services;
  Win32TopmostPlacement placement;
  ScopedService<TopmostPlacement> real(placement);
  ShownWindow window;
  ASSERT_TRUE(window.handle);
  // The value is kept and the member cleared, so the destructor does not destroy the window a
  // second time.
  const HWND gone = window.handle;
  DestroyWindow(window.handle);
  window.handle = nullptr;

  FormOnTop(gone, true);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "FormOnTop");
  // Searching with rfind from position 0 tests for a prefix. 1400 is ERROR_INVALID_WINDOW_HANDLE;
  // the words after it are left open.
  EXPECT_EQ(services.messages.shown[0].text.rfind("Error: 1400. ", 0), 0u) << services.messages.shown[0].text;
  EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::None);
}

}  // namespace tintora
