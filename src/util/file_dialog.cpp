#include "util/file_dialog.h"

#include <algorithm>
#include <cstdio>

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// The dialog's filter: every "|" becomes a NUL, and two NULs end the list.
std::string dialogFilter(const std::string& filter) {
  std::string out;
  out.reserve(filter.size() + 2);
  for (char c : filter) out.push_back(c == '|' ? '\0' : c);
  out.append(2, '\0');
  return out;
}

// A name buffer of `size` characters holding text and NULs after it.
std::string nameBuffer(const std::string& text, int size) {
  if (size < 0 || text.size() > static_cast<std::size_t>(size)) throw RuntimeError(err::InvalidProcedureCall);
  std::string buffer = text;
  buffer.resize(static_cast<std::size_t>(size), '\0');
  return buffer;
}

// A single name ends at its first NUL: the dialog leaves whatever lay past it in the buffer, such as
// the tail of a longer proposed name.
std::string firstName(const std::string& buffer) {
  return buffer.substr(0, buffer.find('\0'));
}

}  // namespace

RuntimeError nameDoesNotFit(std::size_t room) {
  return RuntimeError(err::BadFileName, "Bad file name: the name chosen is longer than the " + std::to_string(room) +
                                            " characters a path may have");
}

RuntimeError fileDialogFailed(long code) {
  return RuntimeError(err::InvalidProcedureCall, "The file dialog could not be shown (error 0x" +
                                                     hexDigits(static_cast<unsigned long>(code), 4) + ")");
}

std::string CFileDialog::TrimNulls(const std::string& text) {
  try {
    const std::size_t end = text.find(std::string(2, '\0'));
    if (end == std::string::npos) return text;
    std::string out = text.substr(0, end);
    std::replace(out.begin(), out.end(), '\0', ' ');
    return out;
  } catch (const std::exception& e) {
    reportError("TrimNulls", e);
    return text;
  }
}

bool CFileDialog::Show(bool openDialog) {
  try {
    FileDialogRequest request;
    request.openDialog = openDialog;
    request.owner = hWndParent;
    request.filter = dialogFilter(Filter);
    request.filterIndex = FilterIndex;
    request.file = nameBuffer(FileName, MaxFileSize);
    request.fileTitle = nameBuffer(FileTitle, MaxFileSize);
    request.initialDir = InitialDir;
    request.title = DialogTitle;
    request.defaultExt = DefaultExt;
    request.flags = Flags;
    if (!use<FileDialogService>().show(request)) return false;
    // Only a multiple selection runs on to the double NUL; its names come back separated by blanks.
    FileName = (Flags & ofn::kAllowMultiSelect) ? TrimNulls(request.file) : firstName(request.file);
    FileTitle = firstName(request.fileTitle);
    FilterIndex = static_cast<int16_t>(request.filterIndex);
    return true;
  } catch (const std::exception& e) {
    reportError("Show", e);
    return false;
  }
}

}  // namespace tintora
