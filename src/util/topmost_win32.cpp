/*
 * Raises a native window above the others or returns it to normal stacking, and turns a failed
 * call into a RuntimeError carrying the system's code and message.
 */
#include "util/topmost_win32.h"

#include <windows.h>

#include <string>

#include "util/runtime_error.h"

namespace tintora {

namespace {
std::string systemErrorText(DWORD code) {
  char* buffer = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length ? std::string(buffer, length) : "SetWindowPos failed";
  // FormatMessageA allocated the buffer, so it is freed once copied; it stays null on failure,
  // which LocalFree accepts.
  LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}
}  // namespace

void Win32TopmostPlacement::setTopmost(WindowRef window, bool onTop) {
  if (!window) return;
  // SWP_NOSIZE | SWP_NOMOVE (3): only the place in the stacking order changes.
  if (!SetWindowPos(static_cast<HWND>(window), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                    SWP_NOSIZE | SWP_NOMOVE)) {
    // Read first, since the calls in systemErrorText may overwrite it.
    const DWORD code = GetLastError();
    throw RuntimeError(static_cast<int>(code), systemErrorText(code));
  }
}

}  // namespace tintora
