#include "util/file_dialog_win32.h"

#include <windows.h>
// commdlg.h needs the types windows.h declares.
#include <commdlg.h>

namespace tintora {

static_assert(sizeof(void*) != 4 || OPENFILENAME_SIZE_VERSION_400A == 76, "the ANSI structure of 76 bytes");

namespace {

// The filter and the single-string fields are passed as the dialog expects them: null for an
// empty text, so the dialog uses its own defaults.
const char* optionalText(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

bool Win32FileDialogService::show(FileDialogRequest& request) {
  OPENFILENAMEA dialog{};
  // The structure in its original ANSI size (76 bytes on 32-bit Windows), without the later fields.
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = static_cast<HWND>(request.owner);
  dialog.lpstrFilter = request.filter.c_str();
  dialog.nFilterIndex = request.filterIndex > 0 ? static_cast<DWORD>(request.filterIndex) : 0;
  // std::string keeps a NUL past its last character, so even a buffer filled to its size is ended.
  dialog.lpstrFile = request.file.data();
  dialog.nMaxFile = static_cast<DWORD>(request.file.size());
  dialog.lpstrFileTitle = request.fileTitle.data();
  dialog.nMaxFileTitle = static_cast<DWORD>(request.fileTitle.size());
  dialog.lpstrInitialDir = optionalText(request.initialDir);
  dialog.lpstrTitle = optionalText(request.title);
  dialog.Flags = static_cast<DWORD>(request.flags);
  dialog.lpstrDefExt = optionalText(request.defaultExt);
  const BOOL confirmed = request.openDialog ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
  return confirmed != 0;
}

}  // namespace tintora
