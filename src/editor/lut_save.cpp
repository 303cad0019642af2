#include "editor/lut_save.h"

#include <filesystem>
#include <system_error>

#include "lut/lut_file.h"
#include "util/file_dialog.h"
#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

constexpr int32_t kSaveDialogFlags = ofn::kFileMustExist | ofn::kCreatePrompt | ofn::kHideReadOnly;  // 0x3004

// A hidden file is not found by FileExists, but writing over it still loses it.
bool somethingToOverwrite(const std::string& path) {
  std::error_code ec;
  return FileExists(path) || std::filesystem::is_regular_file(nativePath(path), ec);
}

}  // namespace

void cmdSaveFlow(const LutTable& table, int32_t noDataColor, WindowRef owner) {
  std::string folder = joinPath(programFolder(), "myLuts");
  if (!DirExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directory(nativePath(folder), ec);
    if (!std::filesystem::is_directory(nativePath(folder), ec)) folder = programFolder();
  }
  CFileDialog dialog;
  dialog.InitialDir = folder;
  dialog.DefaultExt = "lut";
  dialog.DialogTitle = "Save your LUT";
  dialog.Filter = "Lut files (*.lut)|*.lut|All Files (*.*)|*.*";
  dialog.FilterIndex = 0;
  dialog.Flags = kSaveDialogFlags;
  dialog.hWndParent = owner;
  dialog.MaxFileSize = 255;
  if (!dialog.Show(false)) return;
  LutSaveAs(dialog.FileName, table, noDataColor);
}

void LutSaveAs(const std::string& path, const LutTable& table, int32_t noDataColor) {
  if (somethingToOverwrite(path) &&
      showMessage("Overwrite " + path + " ?", "File exists ...", MessageButtons::OkCancel) == MessageResult::Cancel)
    return;
  writeLutFile(path, noDataColor, table);
}

}  // namespace tintora
