#include "util/file_dialog_win32.h"

#include <windows.h>

#include <algorithm>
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

// Paths are UTF-8 inside the program; this dialog speaks the ANSI code page. Each NUL-separated part
// is converted on its own, so a buffer's multiple selection and its trailing NULs stay as they are.
std::string convertParts(const std::string& text, UINT from, UINT to) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    const int length = static_cast<int>(end - start);
    if (length > 0) {
      const int wideLength = MultiByteToWideChar(from, 0, text.data() + start, length, nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
      MultiByteToWideChar(from, 0, text.data() + start, length, wide.data(), wideLength);
      const int outLength = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(outLength));
      WideCharToMultiByte(to, 0, wide.data(), wideLength, out.data() + at, outLength, nullptr, nullptr);
    }
    if (end == text.size()) return out;
    out += '\0';
    start = end + 1;
  }
}

// The same buffer in the other code page, no shorter than it was (the dialog's room to write).
std::string convertBuffer(const std::string& buffer, UINT from, UINT to) {
  std::string out = convertParts(buffer, from, to);
  if (out.size() < buffer.size()) out.resize(buffer.size(), '\0');
  return out;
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
  std::string file = convertBuffer(request.file, CP_UTF8, CP_ACP);
  std::string fileTitle = convertBuffer(request.fileTitle, CP_UTF8, CP_ACP);
  const std::string initialDir = convertParts(request.initialDir, CP_UTF8, CP_ACP);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrFileTitle = fileTitle.data();
  dialog.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
  dialog.lpstrInitialDir = optionalText(initialDir);
  dialog.lpstrTitle = optionalText(request.title);
  dialog.Flags = static_cast<DWORD>(request.flags);
  dialog.lpstrDefExt = optionalText(request.defaultExt);
  const BOOL confirmed = request.openDialog ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
  request.file = convertBuffer(file, CP_ACP, CP_UTF8);
  request.fileTitle = convertBuffer(fileTitle, CP_ACP, CP_UTF8);
  return confirmed != 0;
}

}  // namespace tintora
