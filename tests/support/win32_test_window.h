#pragma once

// Real windows for the tests of the Win32 backends (Windows only; included by *_win32_test.cpp).

#include <windows.h>

#include <cstdint>
#include <functional>

namespace tintora::testing {

// Dispatches the thread's messages for about `milliseconds`, so windows paint and settle.
inline void pumpMessages(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(5);
  } while (GetTickCount64() < until);
}

// A shown top-level popup window at a place of the screen, its client area filled with one colour
// (COLORREF), destroyed with the object.
class TestWindow {
 public:
  TestWindow(int left, int top, int width, int height, COLORREF fill = RGB(255, 255, 255))
      : brush_(CreateSolidBrush(fill)) {
    static const ATOM windowClass = [] {
      WNDCLASSA record{};
      record.lpfnWndProc = &TestWindow::procedure;
      record.hInstance = GetModuleHandleA(nullptr);
      record.lpszClassName = "TintoraTestWindow";
      record.hCursor = LoadCursor(nullptr, IDC_ARROW);
      return RegisterClassA(&record);
    }();
    (void)windowClass;
    handle = CreateWindowExA(0, "TintoraTestWindow", "Tintora test window", WS_POPUP, left, top, width, height, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!handle) return;
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(brush_));
    ShowWindow(handle, SW_SHOWNORMAL);
    UpdateWindow(handle);
    pumpMessages(100);
  }
  ~TestWindow() {
    if (handle) DestroyWindow(handle);
    DeleteObject(brush_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  RECT rect() const {
    RECT r{};
    GetWindowRect(handle, &r);
    return r;
  }

  HWND handle = nullptr;

 private:
  // Each window erases its background with its own brush (a class brush would be shared by all).
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
      auto brush = reinterpret_cast<HBRUSH>(GetWindowLongPtrA(window, GWLP_USERDATA));
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HBRUSH brush_;
};

// Calls `act` every `milliseconds` from the thread's message loop until it returns true: the way to
// reach a modal dialog that the code under test is showing.
class ThreadTimer {
 public:
  ThreadTimer(UINT milliseconds, std::function<bool()> act) {
    current() = std::move(act);
    id_ = SetTimer(nullptr, 0, milliseconds, &ThreadTimer::fire);
  }
  ~ThreadTimer() {
    if (current()) KillTimer(nullptr, id_);
    current() = nullptr;
  }
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;
  bool done() const { return !current(); }

 private:
  static std::function<bool()>& current() {
    static std::function<bool()> act;
    return act;
  }
  static void CALLBACK fire(HWND, UINT, UINT_PTR id, DWORD) {
    if (!current()) return;
    if (!current()()) return;
    KillTimer(nullptr, id);
    current() = nullptr;
  }
  UINT_PTR id_ = 0;
};

}  // namespace tintora::testing
