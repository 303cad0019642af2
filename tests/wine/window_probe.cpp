// tintora-window-probe COMMAND TITLE [SECONDS]: looks at the top-level windows of the Wine session
// for the Wine suite, which drives Tintora's real windows with xdotool.
//   wait TITLE SECONDS   waits until a visible window of exactly that title is there and prints its
//                        client area in screen coordinates: LEFT TOP WIDTH HEIGHT
//   gone TITLE SECONDS   waits until no visible window of that title is left
//   describe TITLE       prints owner=TITLE OF ITS OWNER (empty when it has none), then one line
//                        text=... per child window's text and item=... per entry of its combo boxes
//   cancel TITLE         presses the window's Cancel (IDCANCEL); ok TITLE presses its OK (IDOK)
//   close TITLE          asks the window to close (WM_CLOSE), as its title bar's close box does
//   clipboard            prints the text on the clipboard
//   owned OWNER SECONDS  waits for a visible window owned by the window OWNER and prints its title
//   above TITLE OTHER    succeeds when TITLE lies above OTHER on the screen (and both are visible)
//   activate TITLE       brings the window to the front and activates it, as a taskbar click does
//   cover TITLE SECONDS  lays a magenta window over TITLE's client area for SECONDS, then takes it
//                        away: what TITLE has not repainted by then stays magenta
// Exits with 1 when the window is not found (in time).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

HWND find(const char* title) {
  struct Search {
    const char* title;
    HWND found;
  } search{title, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        if (IsWindowVisible(window) && std::strcmp(text, s->title) == 0) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitFor(const char* title, double seconds, bool present) {
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (;;) {
    HWND window = find(title);
    if ((window != nullptr) == present || GetTickCount64() >= until) return window;
    Sleep(100);
  }
}

BOOL CALLBACK describeChild(HWND child, LPARAM) {
  char text[512] = {};
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) std::printf("text=%s\n", text);
  char kind[64] = {};
  GetClassNameA(child, kind, sizeof kind);
  if (_stricmp(kind, "ComboBox") == 0) {
    // Wide: the list of another process's combo box does not come across as ANSI text.
    const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && i < 64; ++i) {
      wchar_t item[512] = {};
      if (SendMessageW(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= LRESULT(std::size(item))) continue;
      SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      WideCharToMultiByte(CP_ACP, 0, item, -1, text, sizeof text, nullptr, nullptr);
      std::printf("item=%s\n", text);
    }
  }
  return TRUE;
}

HWND findOwnedBy(HWND owner) {
  struct Search {
    HWND owner;
    HWND found;
  } search{owner, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->owner) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Whether `window` comes before `other` in the top-level z-order (the first is the topmost).
bool isAbove(HWND window, HWND other) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == window) return true;
    if (w == other) return false;
  }
  return false;
}

LRESULT CALLBACK coverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT area;
    GetClientRect(window, &area);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(reinterpret_cast<HDC>(wParam), &area, magenta);
    DeleteObject(magenta);
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void pump(ULONGLONG milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  while (GetTickCount64() < until) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 && !(argc == 2 && std::strcmp(argv[1], "clipboard") == 0)) {
    std::fprintf(
        stderr,
        "usage: tintora-window-probe wait|gone|describe|cancel|ok|close|owned|activate|cover TITLE [SECONDS] |\n"
        "       above TITLE OTHER | clipboard\n");
    return 2;
  }
  const std::string command = argv[1];
  if (command == "clipboard") {
    if (!OpenClipboard(nullptr)) return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr) {
      std::fputs(text, stdout);
      GlobalUnlock(data);
    }
    CloseClipboard();
    return data ? 0 : 1;
  }
  const char* title = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0;
  if (command == "gone") return waitFor(title, seconds, false) ? 1 : 0;
  if (command == "above") {
    HWND window = find(title);
    HWND other = argc > 3 ? find(argv[3]) : nullptr;
    return window && other && isAbove(window, other) ? 0 : 1;
  }
  HWND window = waitFor(title, seconds, true);
  if (!window) {
    std::fprintf(stderr, "no window \"%s\"\n", title);
    return 1;
  }
  if (command == "wait") {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  } else if (command == "describe") {
    char owner[256] = {};
    if (HWND o = GetWindow(window, GW_OWNER)) GetWindowTextA(o, owner, sizeof owner);
    std::printf("owner=%s\n", owner);
    EnumChildWindows(window, describeChild, 0);
  } else if (command == "cancel" || command == "ok") {
    const int button = command == "ok" ? IDOK : IDCANCEL;
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
  } else if (command == "owned") {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    HWND found = nullptr;
    while (!(found = findOwnedBy(window)) && GetTickCount64() < until) Sleep(100);
    if (!found) return 1;
    char text[256] = {};
    GetWindowTextA(found, text, sizeof text);
    std::printf("%s\n", text);
  } else if (command == "activate") {
    SetForegroundWindow(window);
    BringWindowToTop(window);
  } else if (command == "cover") {
    WNDCLASSA record{};
    record.lpfnWndProc = coverProcedure;
    record.hInstance = GetModuleHandleA(nullptr);
    record.lpszClassName = "TintoraProbeCover";
    RegisterClassA(&record);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "TintoraProbeCover", "cover", WS_POPUP, origin.x,
                                 origin.y, client.right, client.bottom, nullptr, nullptr, record.hInstance, nullptr);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    pump(static_cast<ULONGLONG>(seconds * 1000));
    DestroyWindow(cover);
    pump(200);
  } else if (command == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
