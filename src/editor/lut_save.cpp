/*
 * Asks where to save a colour table, settles the file format, confirms an overwrite and writes the
 * file. cmdSaveFlow runs the dialog and hands path and format to LutSaveAs, which can also be
 * called directly and does the asking and writing. A .lut keeps its recipe in a second file beside
 * it; the other formats go through a Ramp and drop the recipe.
 */
#include "editor/lut_save.h"

#include <filesystem>
#include <system_error>

#include "classes/class_recipe.h"
#include "lut/lut_file.h"
#include "ramps/ramp_files.h"
#include "util/file_dialog.h"
#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

// No overwrite prompt is among these flags: LutSaveAs asks that question itself.
constexpr int32_t kSaveDialogFlags = ofn::kFileMustExist | ofn::kCreatePrompt | ofn::kHideReadOnly;  // 0x3004

// A hidden file is not found by FileExists, but writing over it still loses it.
bool somethingToOverwrite(const std::string& path) {
  // With an error code the check answers false instead of throwing when the path can't be
  // examined.
  std::error_code ec;
  return FileExists(path) || std::filesystem::is_regular_file(nativePath(path), ec);
}

// The recipe beside a saved .lut, or none; a failure says so and leaves the .lut saved.
void keepRecipeBeside(const std::string& lutPath, const std::string& recipe) {
  const std::string path = recipePathFor(lutPath);
  try {
    if (!recipe.empty()) {
      replaceFile(path, recipe);
    } else {
      // With no new recipe, one left from an earlier save would describe a table that has just
      // been replaced.
      std::error_code ec;
      if (std::filesystem::is_regular_file(nativePath(path), ec)) std::filesystem::remove(nativePath(path), ec);
    }
  } catch (const std::exception& error) {
    showMessage("Can't access: " + path + "\n" + error.what());
  }
}

}  // namespace

void cmdSaveFlow(const LutTable& table, int32_t noDataColor, DialogOwner owner, const std::string& recipe) {
  std::string folder = joinPath(programFolder(), "myLuts");
  if (!DirExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directory(nativePath(folder), ec);
    // The folder's existence decides, not the result of creating it; otherwise the dialog starts
    // in the program folder.
    if (!std::filesystem::is_directory(nativePath(folder), ec)) folder = programFolder();
  }
  CFileDialog dialog;
  dialog.InitialDir = folder;
  dialog.DefaultExt = "lut";
  dialog.DialogTitle = "Save your LUT";
  dialog.Filter =
      "Lut files (*.lut)|*.lut|GMT palettes (*.cpt)|*.cpt|GDAL colour relief (*.txt)|*.txt|"
      "QGIS styles (*.xml)|*.xml|ParaView presets (*.json)|*.json|All Files (*.*)|*.*";
  dialog.FilterIndex = 0;
  dialog.Flags = kSaveDialogFlags;
  dialog.hWndParent = owner;
  // Room for the longest path Windows has (the program is long-path aware).
  dialog.MaxFileSize = 32767;
  if (!dialog.Show(false)) return;
  RampFormat format = RampFormat::Lut;
  const int chosen = dialog.FilterIndex;
  // The dialog counts filters from 1, so filter 2 takes kSaveTypes[1], and the array must keep the
  // order of the Filter text. The entry after the known types goes by the file's extension, with
  // .lut as the fallback.
  if (chosen >= 1 && chosen <= static_cast<int>(std::size(kSaveTypes)))
    format = kSaveTypes[chosen - 1];
  else if (chosen == static_cast<int>(std::size(kSaveTypes)) + 1)
    format = rampFormatFromPath(dialog.FileName).value_or(RampFormat::Lut);
  LutSaveAs(dialog.FileName, table, noDataColor, format, recipe);
}

void LutSaveAs(const std::string& path, const LutTable& table, int32_t noDataColor, RampFormat format,
               const std::string& recipe) {
  if (somethingToOverwrite(path) &&
      showMessage("Overwrite " + path + " ?", "File exists ...", MessageButtons::OkCancel) == MessageResult::Cancel)
    return;
  if (format == RampFormat::Lut) {
    // The recipe is touched only after the table is written, so a failed save leaves the old pair
    // together.
    if (writeLutFile(path, noDataColor, table)) keepRecipeBeside(path, recipe);
    return;
  }
  Ramp ramp;
  // The ramp is named after the file: "heat.cpt" gives "heat".
  ramp.name = std::filesystem::path(path).stem().string();
  ramp.table = table;
  ramp.noDataColor = noDataColor;
  ramp.hasNoDataColor = true;
  try {
    writeRampFile(path, format, ramp, RampWriteOptions{});
  } catch (const RampWriteError& error) {
    showMessage(std::string("Can't save: ") + error.what());
  }
}

}  // namespace tintora
