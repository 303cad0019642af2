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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 && !(argc == 2 && std::strcmp(argv[1], "clipboard") == 0)) {
    std::fprintf(stderr,
                 "usage: tintora-window-probe wait|gone|describe|cancel|ok|close TITLE [SECONDS] | clipboard\n");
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
  } else if (command == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
