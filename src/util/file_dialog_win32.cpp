#include "util/file_dialog_win32.h"

#include <windows.h>
// commdlg.h and cderr.h need the types windows.h declares.
#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cassert>

namespace tintora {

namespace {

// Paths are UTF-8 inside the program and UTF-16 for the dialog, so a folder or a name in any script
// goes through. NULs inside the text (the filter's separators, a multiple selection, the room after
// a name) are converted as they stand.
std::wstring toWide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

std::string fromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

// A name buffer with the request's room in characters, holding the proposed name.
std::wstring wideBuffer(const std::string& buffer) {
  std::wstring out = toWide(buffer);
  if (out.size() < buffer.size()) out.resize(buffer.size(), L'\0');
  return out;
}

// The dialog takes a null pointer for its own default in place of an empty text.
const wchar_t* optionalText(const std::wstring& text) {
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

bool Win32FileDialogService::show(FileDialogRequest& request) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  NativeWindow owner = request.owner.native();
  if (QWidget* window = request.owner.widget()) {
    assert(nativeOf_ && "a program window owns the dialog, but the service cannot find its native window");
    if (nativeOf_) owner = nativeOf_(window);
  }
  dialog.hwndOwner = static_cast<HWND>(owner.handle);
  const std::wstring filter = toWide(request.filter);
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = request.filterIndex > 0 ? static_cast<DWORD>(request.filterIndex) : 0;
  // std::wstring keeps a NUL past its last character, so even a buffer filled to its size is ended.
  std::wstring file = wideBuffer(request.file);
  std::wstring fileTitle = wideBuffer(request.fileTitle);
  const std::wstring initialDir = toWide(request.initialDir);
  const std::wstring title = toWide(request.title);
  const std::wstring defaultExt = toWide(request.defaultExt);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrFileTitle = fileTitle.data();
  dialog.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
  dialog.lpstrInitialDir = optionalText(initialDir);
  dialog.lpstrTitle = optionalText(title);
  dialog.Flags = static_cast<DWORD>(request.flags);
  dialog.lpstrDefExt = optionalText(defaultExt);
  const BOOL confirmed = request.openDialog ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!confirmed) {
    // Cancel is no failure; a name with no room in the buffer is, and says so.
    const DWORD error = CommDlgExtendedError();
    if (error == FNERR_BUFFERTOOSMALL) throw nameDoesNotFit(file.size() - 1);
    if (error != 0) throw fileDialogFailed(static_cast<long>(error));
    return false;
  }
  request.file = fromWide(file);
  request.fileTitle = fromWide(fileTitle);
  request.filterIndex = static_cast<int>(dialog.nFilterIndex);
  return true;
}

}  // namespace tintora
