/*
 * Runs the real Windows colour dialog through Win32SystemColorDialog and checks where it stands
 * and what it hands back. Since choose() does not return until the dialog closes, runDialog arms a
 * timer first, whose callback records the dialog's rectangle and presses a button. The outcome
 * comes back in a DialogRun, while the colour and the custom colours change in the caller's own
 * variables.
 */
#include "colour/system_color_dialog_win32.h"

#include <gtest/gtest.h>

#include "support/win32_test_window.h"

namespace tintora {

namespace {

using testing::TestWindow;
using testing::ThreadTimer;

// The system dialog's "Add to Custom Colors" button.
constexpr int kAddCustomColor = 712;

struct DialogRun {
  bool confirmed = false;
  RECT placed{};  // where the dialog stood when it was first seen
  bool seen = false;
};

// Shows the system colour dialog and, once it is up, notes its place and presses `button` (after
// "Add to Custom Colors" when addCustom).
DialogRun runDialog(HWND owner, bool centreOnOwner, int32_t& color, CustomColors& custom, int button,
                    bool addCustom = false) {
  DialogRun run;
  ThreadTimer closer(50, [&] {
    HWND dialog = GetActiveWindow();
    // GetActiveWindow sees only windows of the calling thread, so the callback has to run on the
    // thread that shows the dialog. Until the dialog is up there is nothing to press.
    if (!dialog || dialog == owner) return false;
    run.seen = GetWindowRect(dialog, &run.placed);
    if (addCustom)
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kAddCustomColor, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, kAddCustomColor)));
    // Posted, not sent, so the callback is finished before the dialog handles the button and
    // closes. The add above is sent, so it is done by now.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return true;
  });
  Win32SystemColorDialog dialog;
  run.confirmed = dialog.choose(owner, centreOnOwner, color, custom);
  return run;
}

double centreX(const RECT& r) {
  return (r.left + r.right) / 2.0;
}
double centreY(const RECT& r) {
  return (r.top + r.bottom) / 2.0;
}

CustomColors unsetColors() {
  CustomColors colors;
  // The top byte is set, which no 0x00BBGGRR colour has, so an unset slot cannot be mistaken for a
  // chosen colour.
  colors.fill(int32_t(0xFEFEFEFE));
  return colors;
}

}  // namespace

TEST(Win32SystemColorDialog, CentresTheRealDialogOnItsOwnerOrOnTheScreen) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const struct {
    const char* what;
    int left, top, width, height;
    bool centreOnOwner;
  } cases[] = {
      {"owner in the middle", 300, 200, 500, 400, true},
      {"owner at the bottom right edge", screenWidth - 150, screenHeight - 100, 300, 200, true},
      {"owner at the top left, dialog on the screen", 0, 0, 200, 150, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow owner(c.left, c.top, c.width, c.height);
    ASSERT_TRUE(owner.handle) << "no window could be created (is a display there?)";
    int32_t color = 0x123456;
    CustomColors custom = unsetColors();
    const DialogRun run = runDialog(owner.handle, c.centreOnOwner, color, custom, IDOK);
    ASSERT_TRUE(run.seen) << "the system colour dialog did not show";
    EXPECT_TRUE(run.confirmed);
    EXPECT_EQ(color, 0x123456) << "OK without a change keeps the initial colour";
    // The second case expects the centre on the screen's corner: x = (screenWidth - 150) + 300 / 2
    // = screenWidth. A dialog pushed back fully onto the screen would fail here.
    const double x = c.centreOnOwner ? c.left + c.width / 2.0 : screenWidth / 2.0;
    const double y = c.centreOnOwner ? c.top + c.height / 2.0 : screenHeight / 2.0;
    EXPECT_NEAR(centreX(run.placed), x, 1.0);
    EXPECT_NEAR(centreY(run.placed), y, 1.0);
  }
}

TEST(Win32SystemColorDialog, CancelAndCustomColours) {
  TestWindow owner(300, 200, 500, 400);
  ASSERT_TRUE(owner.handle);
  int32_t color = 0x00FF00;
  CustomColors custom = unsetColors();
  const DialogRun cancelled = runDialog(owner.handle, true, color, custom, IDCANCEL);
  ASSERT_TRUE(cancelled.seen);
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_EQ(custom, unsetColors()) << "the custom colours come back as they were shown";

  // The dialog opens with 0x00FF00 selected, so that is the colour the add button puts into the
  // first slot.
  const DialogRun added = runDialog(owner.handle, true, color, custom, IDOK, true);
  ASSERT_TRUE(added.seen);
  EXPECT_TRUE(added.confirmed);
  EXPECT_EQ(color, 0x00FF00);
  EXPECT_EQ(custom[0], 0x00FF00) << "a custom colour defined in the dialog comes back";
  EXPECT_EQ(custom[1], int32_t(0xFEFEFEFE));
}

}  // namespace tintora
