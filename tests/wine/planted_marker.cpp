// planted-marker.dll: what an attacker would plant in the program folder under a system DLL's name,
// for the Wine suite. Its start-up code, run when the loader takes it, leaves a file beside it named
// after it with ".loaded" appended (dwmapi.dll.loaded), so the suite sees which names were loaded
// from the program folder. It exports nothing, so a program that then calls into it fails; the
// suite plants one name at a time.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH + 16] = {};
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcatW(path, L".loaded");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}
