/*
 * Runs the browser's lists, rows and layout without touching a widget; the view hears of changes
 * through callbacks. Changes of drive, folder or file type go through setFolder, which refills the
 * lists. A file click loads the ramps, and addRow makes room for each one before it is shown.
 * Choosing a row or classifying again fills choice_ and sets finished_, which stay until
 * beginShowing clears them. New rows and resizes end in arrangeScrollBars, which raises
 * layoutChanged.
 */
#include "browser/lut_browser.h"

#include <algorithm>
#include <filesystem>

#include "browser/ramp_loading.h"
#include "classes/class_recipe.h"
#include "lut/lut_file.h"
#include "lut/last_used_lut.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {

// The window's outer width exceeds its inner width by its borders.
constexpr int kBorderWidth = 60;
// The file-type choice takes the foot of the file list's place.
constexpr int kFileTypeHeight = 315;
// The extra 60 is the gap between the two lists: the file list gives up 375 twips, 315 for the
// choice and 60 above it.
constexpr int kFileTypeRoom = kFileTypeHeight + 60;

bool isDriveLetter(const std::string& drive) {
  return drive.size() == 2 && drive[1] == ':';
}

}  // namespace

LutBrowser::LutBrowser(ColorBarRow::Loader loader) : loader_(loader ? std::move(loader) : readRowRamps) {
  driveList = {0, 240, 2175, 315};
  dirList = {0, 600, 2175, 990};
  fileList = {0, 1680, 2175, 1845 - kFileTypeRoom};
  fileTypeList = {0, 1680 + 1845 - kFileTypeHeight, 2175, kFileTypeHeight};
  frame = {2280, 240, 7815, 4320};
  content = {-15, -15, 7640, 630};
  hScroll.rect = {0, 4080, 7575, 195};
  vScroll.rect = {7560, 0, 195, 4095};
  optionFrame = {2280, 5040, 5895, 495};
  cancel = {9120, 5280, 735, 255};

  // Row 0 is the design's template: hidden until the first file.
  Row first;
  first.model = std::make_unique<ColorBarRow>(loader_);
  first.rect = {0, 0, 7575, 615};
  rows_.push_back(std::move(first));
  wireRow(0);
}

void LutBrowser::wireRow(std::size_t index) {
  // The handler holds this and not a Row, since rows_ may move its elements as it grows. The
  // browser itself must stay at its address while its rows live.
  rows_[index].model->Selected = [this](const LutTable& lut, int32_t noDataColor) {
    choice_ = Choice{lut, noDataColor};
    finished_ = true;
  };
}

void LutBrowser::beginShowing() {
  finished_ = false;
  choice_.reset();
}

namespace {
// In the program's myLuts, the last export's LUT goes first; true when it was there.
bool moveLastUsedFirst(std::vector<std::string>& files, const std::string& folder, const std::string& myLuts) {
  std::error_code ec;
  // equivalent compares the folders themselves, so another spelling of the myLuts path still
  // matches. On an error it gives false and the order stays as sorted.
  if (myLuts.empty() || !std::filesystem::equivalent(nativePath(folder), nativePath(myLuts), ec)) return false;
  const auto last = std::find(files.begin(), files.end(), kLastUsedLutName);
  if (last == files.end()) return false;
  // Moves one name to the front and keeps the others in order: a, b, last, c becomes last, a, b,
  // c.
  std::rotate(files.begin(), last, last + 1);
  return true;
}
}  // namespace

void LutBrowser::Form_Load() {
  const std::string programPath = programFolder();
  const std::string myLuts = joinPath(programPath, "myLuts");
  if (!DirExists(myLuts)) {
    std::error_code ec;
    std::filesystem::create_directory(nativePath(myLuts), ec);
    if (ec) reportError("MkDir", RuntimeError(err::PathFileAccessError));
  }
  drives_ = listDrives();
  // The listed spelling of the program's drive ("c:" for "C:\\..."), or its own when it is not listed.
  drive_ = driveOfPath(programPath, drives_);
  if (drive_.empty()) drive_ = DriveFromPath(programPath);
  if (!drive_.empty() && std::find(drives_.begin(), drives_.end(), drive_) == drives_.end()) drives_.push_back(drive_);
  option_ = 0;
  // Must be set before setFolder, which compares the folder with it to put the last used LUT
  // first.
  myLuts_ = myLuts;
  setFolder(myLuts);
}

void LutBrowser::DriveList_Change(std::size_t index) {
  if (index >= drives_.size()) return;
  drive_ = drives_[index];
  // A bare "c:" would mean the drive's current folder, so the separator is added to reach its
  // root.
  setFolder(isDriveLetter(drive_) ? drive_ + "\\" : drive_);
}

void LutBrowser::DirList_Open(std::size_t index) {
  if (index < folders_.size()) setFolder(folders_[index].path);
}

void LutBrowser::setFolder(const std::string& path) {
  try {
    // Everything is gathered in locals and moved to the members only after both listings have
    // succeeded, so a throw cannot leave folders_ and files_ describing different folders.
    std::vector<FolderEntry> folders = listFolder(path);
    std::string current = path;
    for (const FolderEntry& e : folders) {
      // The open entries run from the root down, so the last one is the current folder in its
      // absolute, normalised form.
      if (e.open) current = e.path;
    }
    std::vector<std::string> patterns;
    if (fileType_ == 1)
      patterns.assign(std::begin(kRampPatterns), std::end(kRampPatterns));
    else
      patterns.assign(std::begin(kLutPatterns), std::end(kLutPatterns));
    std::vector<std::string> files = listFiles(current, patterns);
    const bool lastUsedFirst = moveLastUsedFirst(files, current, myLuts_);
    folders_ = std::move(folders);
    folder_ = current;
    files_ = std::move(files);
    lastUsedFirst_ = lastUsedFirst;
  } catch (const std::exception& e) {
    // The lists stay on the folder they showed.
    reportError("DirList", e);
  }
  // Raised after a failure too, so the view fills its lists again from the folder that was kept.
  if (listsChanged) listsChanged();
}

std::string LutBrowser::fileLabel(std::size_t index) const {
  // Only the label differs: files_ keeps the real name, which the click handlers join to the
  // folder.
  if (index == 0 && lastUsedFirst_) return kLastUsedLutLabel;
  return index < files_.size() ? files_[index] : std::string();
}

void LutBrowser::FileList_Click(std::size_t index) {
  if (index >= files_.size()) return;
  const std::string path = joinPath(folder_, files_[index]);
  // Read once; each row is handed its ramp.
  std::vector<Ramp> ramps = loader_(path);
  for (Ramp& ramp : ramps) {
    // The new row already has the data range and the option when its ramp arrives. A file without
    // ramps adds no row.
    addRow();
    rows_.back().model->showRamp(path, std::move(ramp));
  }
}

void LutBrowser::FileType_Change(std::size_t index) {
  if (index >= std::size(kFileTypes) || index == fileType_) return;
  fileType_ = index;
  if (!folder_.empty()) setFolder(folder_);
}

void LutBrowser::addRow() {
  Row& last = rows_.back();
  if (last.visible) {
    Row next;
    next.model = std::make_unique<ColorBarRow>(loader_);
    // Rows stack without gaps: with a height of 615 the second starts at 615 and the third at
    // 1230. The push_back below may invalidate last, so it is read before that.
    next.rect = {last.rect.left, last.rect.top + last.rect.height, last.rect.width, last.rect.height};
    next.visible = true;
    next.model->setDataMax(dataMax_);
    next.model->setDataMin(dataMin_);
    content.height += last.rect.height;
    rows_.push_back(std::move(next));
    wireRow(rows_.size() - 1);
    // Comes before arrangeScrollBars, so the view has a widget for the row when layoutChanged
    // places it.
    if (rowAdded) rowAdded(rows_.size() - 1);
  } else {
    last.model->setDataMax(dataMax_);
    last.model->setDataMin(dataMin_);
    last.visible = true;
  }
  rows_.back().model->setApplyOptions(option_);
  arrangeScrollBars();
}

void LutBrowser::Option_Click(int16_t option) {
  for (Row& row : rows_) {
    option_ = option;
    row.model->setApplyOptions(option);
  }
  option_ = option;
}

void LutBrowser::HScroll_Change(int value) {
  hScroll.value = value;
  content.left = -value;
  if (layoutChanged) layoutChanged();
}

void LutBrowser::VScroll_Change(int value) {
  vScroll.value = value;
  // The content moves against the bar: a value of 615 puts its top at -615, one row further up.
  content.top = -value;
  if (layoutChanged) layoutChanged();
}

void LutBrowser::Cancel_Click() {
  // choice_ is left alone: it is empty since beginShowing, and that tells the caller nothing was
  // picked.
  finished_ = true;
}

bool LutBrowser::canClassifyAgain(std::size_t index) const {
  if (index >= files_.size() || classData_.size() == 0) return false;
  const std::string path = joinPath(folder_, files_[index]);
  // Only a .lut has a recipe beside it: another file's would be NAME.EXT.classes.
  return recipePathFor(path) != path + ".classes" && FileExists(recipePathFor(path));
}

void LutBrowser::ClassifyAgain_Click(std::size_t index) {
  if (!canClassifyAgain(index)) return;
  const std::string path = joinPath(folder_, files_[index]);
  try {
    LutTable saved;
    int32_t noDataColor = 0;
    // The .lut is parsed just for its no-data colour; the saved table is not used. If anything
    // here throws, choice_ and finished_ keep their values and the window stays open.
    parseLut(readWholeFile(path), saved, noDataColor);
    const LutTable table = classesByRecipe(parseRecipe(readWholeFile(recipePathFor(path))), classData_);
    choice_ = Choice{table, noDataColor};
    finished_ = true;
  } catch (const std::exception& e) {
    showMessage("Can't classify again by " + recipePathFor(path) + ":\n" + e.what());
  }
}

void LutBrowser::arrangeScrollBars() {
  // A size that would come out negative (a tiny window) is skipped, as the layout skips it.
  if (frame.height - hScroll.rect.height >= 0) vScroll.rect.height = frame.height - hScroll.rect.height;
  vScroll.rect.left = frame.width - vScroll.rect.width;
  if (frame.width - vScroll.rect.width >= 0) hScroll.rect.width = frame.width - vScroll.rect.width;
  hScroll.rect.top = frame.height - hScroll.rect.height - 60;

  // The ranges are plain integers, so every row stays reachable however many there are.
  const int visibleHeight = frame.height - hScroll.rect.height;
  // With the constructor's frame 4125 twips are visible. Seven rows make the content 4320 high, so
  // the maximum is 195 and the small step 19.5, rounded to 20. The bar returns to 0 each time, so
  // adding a row scrolls back to the top.
  if (content.height > visibleHeight) {
    vScroll.maximum = content.height - visibleHeight;
    vScroll.largeChange = vScroll.maximum;
    // The floor of 1 keeps the arrows working on a tiny range: a maximum of 5 gives 0.5, which
    // rounds to 0.
    vScroll.smallChange = std::max(1, static_cast<int>(roundHalfEven(vScroll.maximum / 10.0)));
    vScroll.visible = true;
    vScroll.value = 0;
    content.top = 0;
  } else {
    // Rows that fit again must not stay scrolled out of sight behind a hidden bar.
    vScroll.visible = false;
    vScroll.value = 0;
    if (content.top < 0) content.top = 0;
  }
  if (content.width > frame.width) {
    hScroll.maximum = content.width - frame.width;
    hScroll.largeChange = hScroll.maximum;
    hScroll.smallChange = std::max(1, static_cast<int>(roundHalfEven(hScroll.maximum / 10.0)));
    hScroll.visible = true;
    hScroll.value = 0;
    content.left = 0;
  } else {
    hScroll.visible = false;
    hScroll.value = 0;
    if (content.left < 0) content.left = 0;
  }
  if (layoutChanged) layoutChanged();
}

void LutBrowser::Form_Resize(int innerWidth, int innerHeight, bool minimised) {
  if (minimised) return;
  const int outerWidth = innerWidth + kBorderWidth;
  const int w = driveList.width;
  driveList.left = 60;
  driveList.top = 60;

  optionFrame.top = innerHeight - 60 - optionFrame.height;
  cancel.top = optionFrame.top;
  cancel.left = innerWidth - 60 - cancel.width;

  // The folder and file lists share the height left under the drive list. An inner height of 5580
  // leaves 5085, and half of it, 2542.5, rounds to the even 2542. The file list then gives up
  // kFileTypeRoom of its half.
  const int h =
      std::max(100, static_cast<int>(roundHalfEven((innerHeight - driveList.top - driveList.height - 120) / 2.0)));
  dirList = {60, driveList.top + driveList.height + 60, w, h};
  fileList = {60, dirList.top + dirList.height + 60, w, std::max(100, h - kFileTypeRoom)};
  fileTypeList = {60, fileList.top + fileList.height + 60, w, kFileTypeHeight};

  // For an inner width of 10170 and lists 2175 wide, the panel starts at 2295 and is 7815 wide,
  // which leaves a margin of 60 on the right.
  const Rect panel = {w + 120, 60, outerWidth - 240 - w, innerHeight - 180 - optionFrame.height};
  if (panel.width >= 0 && panel.height >= 0) frame = panel;  // too small a window keeps the last panel
  arrangeScrollBars();
}

}  // namespace tintora
