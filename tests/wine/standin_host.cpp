// tintora-host-com NAME... [--once] [--do-delay MS] [--exit-in-do]: the GIS host's automation server
// for the Wine suite, the Windows counterpart of tintora-host. Puts the stand-in host object, with
// applications of the given names, into the running object table under the class the ProgID
// MapInfo.Application maps to, prints "ready" and then one line "Do NAME COMMAND" per command
// received. --once ends it after the first command; without it, it ends after two minutes.
// --do-delay answers each Do only MS milliseconds after receiving it, as a busy GIS does;
// --exit-in-do ends the host while the caller waits for the answer to Do, as a GIS that crashes.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/com_standin.h"

namespace {

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tintora::testing;
  bool once = false;
  bool exitInDo = false;
  unsigned long doDelay = 0;
  StandInState state;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) {
      once = true;
      continue;
    }
    if (std::strcmp(argv[i], "--exit-in-do") == 0) {
      exitInDo = true;
      continue;
    }
    if (std::strcmp(argv[i], "--do-delay") == 0 && i + 1 < argc) {
      doDelay = std::strtoul(argv[++i], nullptr, 10);
      continue;
    }
    state.applications.emplace_back();
    for (const char* c = argv[i]; *c; ++c) state.applications.back().name += static_cast<wchar_t>(*c);
  }
  state.onDo = [once, exitInDo, doDelay](const std::wstring& name, const std::wstring& command) {
    std::printf("Do %s %s\n", narrow(name).c_str(), narrow(command).c_str());
    std::fflush(stdout);
    if (exitInDo) ExitProcess(3);
    // Busy: this apartment answers nothing meanwhile.
    if (doDelay) Sleep(doDelay);
    // The reply to the caller goes out before the loop sees the quit message.
    if (once) PostQuitMessage(0);
  };

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  auto* host = new StandInHost(state);
  DWORD cookie = 0;
  if (FAILED(RegisterActiveObject(host, kStandInClass, ACTIVEOBJECT_STRONG, &cookie))) {
    std::fprintf(stderr, "the stand-in host could not be registered\n");
    return 2;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  // Calls from other processes arrive as messages of this apartment.
  const ULONGLONG until = GetTickCount64() + 120000;
  bool quit = false;
  while (!quit && GetTickCount64() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  RevokeActiveObject(cookie, nullptr);
  host->Release();
  CoUninitialize();
  return 0;
}
