#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/color_bar_row.h"
#include "browser/folder_lists.h"
#include "classes/class_data.h"
#include "lut/lut_table.h"

namespace tintora {

// The LUT browser window's state: the drive, folder and file lists, the colour bar rows stacked in a
// scrolling panel, the fitting option for every row and the window's layout, all in twips. The view
// shows it and calls its handlers; notifications are raised synchronously.
class LutBrowser {
 public:
  struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  struct ScrollBar {
    Rect rect;
    int maximum = 0, value = 0, largeChange = 1, smallChange = 1;
    bool visible = false;
  };
  struct Row {
    std::unique_ptr<ColorBarRow> model;
    Rect rect;
    bool visible = false;
  };

  static constexpr int kInnerWidth = 10170, kInnerHeight = 5580;
  static constexpr const char* kPattern = "*.lut";
  // The file-type choice beside the file list.
  static constexpr const char* kFileTypes[] = {"LUT files", "All colour ramps"};

  // The loader reads a clicked file's ramps (readRowRamps by default).
  explicit LutBrowser(ColorBarRow::Loader loader = {});

  // A row was created (its index); the view builds its widget.
  std::function<void(std::size_t index)> rowAdded;
  // The geometry of the controls or the scroll bars changed.
  std::function<void()> layoutChanged;
  // The drive, folder or file list changed.
  std::function<void()> listsChanged;
  // A row's LUT as the browser gives it back: the editor takes the table and then the no-data colour.
  struct Choice {
    LutTable table;
    int32_t noDataColor = 0;
  };
  // Each showing starts unfinished and without a choice.
  void beginShowing();
  // True once a row was chosen or Cancel pressed: the window hides.
  bool finished() const { return finished_; }
  // The LUT chosen in this showing; nothing after Cancel.
  const std::optional<Choice>& choice() const { return choice_; }

  void setDataMin(float value) { dataMin_ = value; }
  void setDataMax(float value) { dataMax_ = value; }
  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }
  int16_t option() const { return option_; }

  // Window load: makes the myLuts folder when missing, opens the lists on it, option 0.
  void Form_Load();
  // The drive list's choice: the folder list moves to that drive.
  void DriveList_Change(std::size_t index);
  // A folder of the folder list opened (double click or Enter): the file list follows.
  void DirList_Open(std::size_t index);
  void setFolder(const std::string& path);
  // The lists read again from the folder shown, so a LUT saved since the last look is there.
  void relist() {
    if (!folder_.empty()) setFolder(folder_);
  }
  // A click on a file: a new row below the others shows it; a file of several ramps (a QGIS style)
  // is read once and gives a row per ramp.
  void FileList_Click(std::size_t index);
  // The file-type choice: 0 lists .lut files, 1 every colour-ramp file the program reads.
  void FileType_Change(std::size_t index);
  std::size_t fileType() const { return fileType_; }
  // Option buttons 0, 1, 2: every row refits.
  void Option_Click(int16_t option);
  void HScroll_Change(int value);
  void VScroll_Change(int value);
  void Cancel_Click();
  // The data "Classify again" classes: the editor's, handed over as the browser opens.
  void setClassData(ClassData data) { classData_ = std::move(data); }
  // Whether file `index` is a .lut with a recipe beside it (NAME.classes) and there are data to class.
  bool canClassifyAgain(std::size_t index) const;
  // "Classify again": the recipe's classes of the data, with the .lut's no-data colour, become the
  // choice and the browser is finished. A recipe or a .lut that cannot be read, or data its method
  // cannot class, is said in a message and nothing is chosen.
  void ClassifyAgain_Click(std::size_t index);
  // Lays the controls out for the window's inner size (twips); nothing while minimised. A step
  // that would give a negative size is skipped.
  void Form_Resize(int innerWidth, int innerHeight, bool minimised = false);

  // The lists.
  const std::vector<std::string>& drives() const { return drives_; }
  const std::string& drive() const { return drive_; }
  const std::string& folder() const { return folder_; }
  const std::vector<FolderEntry>& folders() const { return folders_; }
  const std::vector<std::string>& files() const { return files_; }
  // What the file list shows for file `index`: its name, or "Last used" for the LUT of the last
  // export, which heads the list of the program's myLuts.
  std::string fileLabel(std::size_t index) const;

  // The rows, the template row 0 first.
  std::size_t rowCount() const { return rows_.size(); }
  const Row& row(std::size_t index) const { return rows_[index]; }
  ColorBarRow& rowModel(std::size_t index) { return *rows_[index].model; }

  // Geometry, in twips: the lists, the panel frame and its content, the scroll bars (inside the
  // frame), the option frame and Cancel.
  Rect driveList, dirList, fileList, fileTypeList, frame, content, optionFrame, cancel;
  ScrollBar hScroll, vScroll;

 private:
  void addRow();
  void arrangeScrollBars();
  void wireRow(std::size_t index);

  ColorBarRow::Loader loader_;
  bool finished_ = false;
  std::optional<Choice> choice_;
  std::vector<Row> rows_;
  float dataMin_ = 0, dataMax_ = 0;
  int16_t option_ = 0;
  std::vector<std::string> drives_;
  std::string drive_, folder_;
  std::vector<FolderEntry> folders_;
  std::vector<std::string> files_;
  std::string myLuts_;
  ClassData classData_;
  bool lastUsedFirst_ = false;  // files_ starts with the last export's LUT
  std::size_t fileType_ = 0;
};

}  // namespace tintora
