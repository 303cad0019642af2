#include "colour/system_color_dialog_win32.h"

#include <windows.h>
// windows.h first: commdlg.h needs its types.
#include <commdlg.h>

#include "util/numbers.h"

namespace tintora {

namespace {

// One call at a time: the system dialog is modal on the user-interface thread.
HHOOK hookHandle = nullptr;
HWND ownerHandle = nullptr;

void unhook() {
  if (hookHandle) UnhookWindowsHookEx(hookHandle);
  hookHandle = nullptr;
}

// Moves the window being activated (the colour dialog) so that its centre is the centre of `around`.
void centreDialog(HWND dialog, double left, double top, double width, double height) {
  RECT d;
  if (!GetWindowRect(dialog, &d)) return;
  const double dw = d.right - d.left, dh = d.bottom - d.top;
  const int x = int(roundHalfEven(left + width / 2 - dw / 2));
  const int y = int(roundHalfEven(top + height / 2 - dh / 2));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ScreenCentringHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code != HCBT_ACTIVATE) return CallNextHookEx(hookHandle, code, wParam, lParam);
  centreDialog(reinterpret_cast<HWND>(wParam), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  unhook();
  return 0;
}

LRESULT CALLBACK OwnerCentringHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code != HCBT_ACTIVATE) return CallNextHookEx(hookHandle, code, wParam, lParam);
  RECT o;
  // The owner may lie near a screen edge: the dialog is centred on it all the same.
  if (ownerHandle && GetWindowRect(ownerHandle, &o))
    centreDialog(reinterpret_cast<HWND>(wParam), o.left, o.top, o.right - o.left, o.bottom - o.top);
  unhook();
  return 0;
}

}  // namespace

bool Win32SystemColorDialog::choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) {
  ownerHandle = static_cast<HWND>(owner);
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = COLORREF(customColors[i]);

  CHOOSECOLORA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = ownerHandle;
  record.hInstance = nullptr;
  record.rgbResult = COLORREF(color);
  record.lpCustColors = custom;
  record.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;

  HINSTANCE instance =
      ownerHandle ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(ownerHandle, GWLP_HINSTANCE)) : nullptr;
  hookHandle = SetWindowsHookExA(WH_CBT, centreOnOwner ? OwnerCentringHook : ScreenCentringHook, instance,
                                 GetCurrentThreadId());
  const BOOL confirmed = ChooseColorA(&record);
  // No window was activated (the call failed at once): the hook must not wait for the next one.
  unhook();

  for (int i = 0; i < 16; ++i) customColors[i] = int32_t(custom[i]);
  if (!confirmed) return false;
  color = int32_t(record.rgbResult);
  return true;
}

}  // namespace tintora
