#pragma once

#include <cstdint>
#include <string>

#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

// The flag bits of the common file dialogs that the dialog services understand.
namespace ofn {
inline constexpr int32_t kOverwritePrompt = 0x2;
inline constexpr int32_t kHideReadOnly = 0x4;
inline constexpr int32_t kAllowMultiSelect = 0x200;
inline constexpr int32_t kPathMustExist = 0x800;
inline constexpr int32_t kFileMustExist = 0x1000;
inline constexpr int32_t kCreatePrompt = 0x2000;
}  // namespace ofn

// The dialog's structure as the platform call receives it, texts in the ANSI code page.
struct FileDialogRequest {
  bool openDialog = false;
  DialogOwner owner;
  // Description NUL pattern NUL ... then two NULs; patterns may list several, separated by ';'.
  std::string filter;
  // In: 1 = first pair; 0 or out of range selects the first. Out, when confirmed: the pair the user
  // chose, from 1 (a dialog that cannot tell leaves it as it was).
  int filterIndex = 0;
  // Fixed-size buffers: their size is the room the dialog has. In: the proposed name, NUL-filled.
  // Out: the chosen path and its name without the folder, each ended by a NUL (a multiple selection
  // is folder NUL name NUL name NUL NUL). The dialog need not clear what lies past its result.
  std::string file;
  std::string fileTitle;
  std::string initialDir;
  std::string title;  // empty: the dialog's default title
  std::string defaultExt;
  int32_t flags = 0;
};

// The platform's common file dialog.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Shows the dialog modally; true when the user confirmed a name and the buffers hold it, false when
  // cancelled (then the buffers are not to be read). A dialog that fails throws a RuntimeError: a
  // chosen name longer than the buffer's room nameDoesNotFit, one that cannot be shown
  // fileDialogFailed.
  virtual bool show(FileDialogRequest& request) = 0;
};

// The chosen name does not fit into a buffer of `room` characters (and its ending NUL).
RuntimeError nameDoesNotFit(std::size_t room);
// The system's dialog failed with its extended error `code`.
RuntimeError fileDialogFailed(long code);

// The file dialog wrapper: properties in, Show, properties out.
class CFileDialog {
 public:
  std::string DefaultExt;  // appended when the user types a name without an extension
  std::string DialogTitle;
  std::string FileName;     // in: proposed; out: the chosen path
  std::string FileTitle;    // out: the chosen file's name without its folder
  std::string Filter;       // description|pattern|description|pattern...
  int16_t FilterIndex = 0;  // in: the type shown first; out: the type the user chose (from 1)
  int32_t Flags = 0;        // ofn:: bits, passed unchanged
  DialogOwner hWndParent;
  std::string InitialDir;
  int16_t MaxFileSize = 260;  // characters in each name buffer

  // Shows the open (true) or save (false) dialog; true when the user confirmed a name, and then
  // FileName, FileTitle and FilterIndex hold it. Cancel or failure returns false and changes no property; a failure
  // (a proposed name longer than MaxFileSize, which shows no dialog, or a chosen one) is reported titled "Show".
  bool Show(bool openDialog);

 private:
  static std::string TrimNulls(const std::string& text);
};

}  // namespace tintora
