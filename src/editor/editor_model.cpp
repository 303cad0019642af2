#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

#include "editor/browser_link.h"
#include "editor/editor_window_service.h"
#include "editor/lut_save.h"
#include "lut/bar_slices.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
}  // namespace

// Collects the Change bits of one operation and raises viewChanged once when the outermost one ends.
class LutEditor::Batch {
 public:
  explicit Batch(LutEditor& editor) : editor_(editor) { ++editor_.batchDepth_; }
  ~Batch() {
    if (--editor_.batchDepth_ > 0 || editor_.pending_ == 0) return;
    const unsigned what = editor_.pending_;
    editor_.pending_ = 0;
    try {
      if (editor_.viewChanged) editor_.viewChanged(what);
    } catch (...) {  // a repaint request must not turn into a second failure while unwinding
    }
  }

 private:
  LutEditor& editor_;
};

LutEditor::LutEditor() {
  stops_.rowEdited = [this](int index, StopTable::RowEvent event) { rowEdited(index, event); };
}

void LutEditor::setCaption(const std::string& caption) {
  Batch batch(*this);
  caption_ = caption;
  touch(kCaption);
}

// ---- Initialisers ----

void LutEditor::DefaultLUT() {
  CellTable pairs(1, 3, 1, 2);
  const double sample[3][2] = {{0, 1}, {100, 100}, {200, 50}};
  for (int i = 0; i < 3; ++i) {
    pairs.at(i + 1, 1) = Cell(sample[i][0]);
    pairs.at(i + 1, 2) = Cell(sample[i][1]);
  }
  InitFromOrderedArray(pairs, -1);
}

void LutEditor::InitFromOrderedArray(const CellTable& pairs, int32_t) {
  Batch batch(*this);
  range_.takePairs(pairs, decimalSeparator(), true);
  drawDistribution();
  sendLutTable();
}

void LutEditor::InitFromStraightArray(std::vector<double>& values, int32_t noDataValue) {
  Batch batch(*this);
  dragIndex_ = -1;
  range_.takeGroups(groupStraightValues(values, noDataValue, DataRange::kNoCount));
  drawDistribution();
  sendLutTable();
}

void LutEditor::InitFromStdArray(const CellTable& grid, int32_t noDataValue) {
  Batch batch(*this);
  dragIndex_ = -1;
  range_.takeGroups(groupGridValues(grid, noDataValue, decimalSeparator()));
  drawDistribution();
  sendLutTable();
}

void LutEditor::setPropertiesx(const CellTable& pairs) {
  Batch batch(*this);
  dragIndex_ = -1;
  range_.takePairs(pairs, decimalSeparator(), false);
  drawDistribution();
}

void LutEditor::drawDistribution() {
  ResetRangeAndScale();
  PlaceColorTabs();
  DrawColorBar();
}

// The data range has set the scale already; the end stops follow it here.
void LutEditor::ResetRangeAndScale() {
  stops_.setEnds(range_.dataMin(), range_.dataMax());
  touch(kRows | kGraph | kBar);
}

// ---- The exchange of tables ----

void LutEditor::sendLutTable() {
  Batch batch(*this);
  const LutTable copy = stops_.BuildLutTable();
  if (owner_) owner_->ReceiveLutTable(copy);
}

void LutEditor::SetLutTable(const LutTable& table) {
  Batch batch(*this);
  if (!stops_.SetLutTable(table)) return;
  rowsAddedOrRemoved();
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::RestoreFromOwner() {
  if (owner_) owner_->ReturnLutTable();
}

void LutEditor::setNoDataColor(int32_t color) {
  Batch batch(*this);
  NoDataColor.setColor(color);
  touch(kNoData);
}

// ---- Rows and scrolling ----

void LutEditor::rowsAddedOrRemoved() {
  scroll_.UpdateScrollBar(rowCount());
  touch(kRows | kTabs | kScroll);
}

void LutEditor::VScroll1_Change(int value) {
  Batch batch(*this);
  if (scroll_.scrollTo(value)) touch(kScroll | kRows);
}

void LutEditor::rowEdited(int, StopTable::RowEvent event) {
  Batch batch(*this);
  touch(kRows);
  // A method changes only the bar; while rows are filled from code neither of these draws.
  if (event != StopTable::RowEvent::Method) PlaceColorTabs();
  DrawColorBar();
}

// ---- Tabs and the colour bar ----

void LutEditor::PlaceColorTabs() {
  stops_.PlaceColorTabs();
  touch(kTabs);
}

void LutEditor::DrawColorBar() {
  if (stops_.updating()) return;
  slices_ = sliceColorBar(stops_.BuildLutTable(), range_.dataMin(), range_.dataMax(), kEditorBar);
  touch(kBar);
}

// ---- Gestures ----

std::string LutEditor::readout(double position) const {
  const double rounded = roundHalfEven(position);
  if (std::isnan(rounded)) return "";
  // Beyond the 32-bit range the whole number is shown in the runtime's text form instead.
  if (rounded >= INT32_MIN && rounded <= INT32_MAX) return std::to_string(static_cast<int32_t>(rounded));
  return numberToText(rounded, decimalSeparator(), 15);
}

void LutEditor::Graph_MouseMove(int, int, float x, float y) {
  Batch batch(*this);
  xText_ = readout(x);
  graphToolTip_ = "Val: " + xText_ + " nbVal: " + readout(y);
  touch(kReadouts);
  if (!stops_.moveStop(dragIndex_, x)) return;
  touch(kRows | kTabs);
  DrawColorBar();
}

void LutEditor::Graph_MouseUp(int button, int, float x, float) {
  Batch batch(*this);
  dragIndex_ = -1;
  if (button == kRightButton) return;
  if (!stops_.inside(x)) return;
  stops_.insertStop(x);
  rowsAddedOrRemoved();
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::GraphColorTab_Click(int index) {
  Batch batch(*this);
  if (dragIndex_ != -1) {
    dragIndex_ = -1;
    return;
  }
  if (index < 0 || index >= rowCount()) return;
  stops_.row(index).pickColor();
  touch(kRows);
}

void LutEditor::GraphColorTab_MouseDown(int index, int button, int shift, float, float) {
  Batch batch(*this);
  if (index < 0 || index >= static_cast<int>(stops_.tabs().size())) return;
  if (button != kRightButton) {
    stops_.setSizing(index, false);
    touch(kTabs);
    return;
  }
  const int entries = static_cast<int>(stops_.lutTable().size());
  if (shift == kShift) {
    if (index != 0 && index < entries - 1) {
      stops_.setSizing(index, true);
      dragIndex_ = index;
      touch(kTabs);
    } else {
      dragIndex_ = -1;
    }
  } else if (shift == kCtrl) {
    if (!stops_.deleteStop(index)) return;
    rowsAddedOrRemoved();
    PlaceColorTabs();
    DrawColorBar();
  }
}

// ---- The check box and the buttons ----

void LutEditor::Indiv_Click() {
  Batch batch(*this);
  // As a left release at every inner data value in turn; the tabs and the bar, which each release
  // would redraw, are drawn once at the end, from the same rows.
  const std::vector<float>& values = range_.dataValues();
  bool added = false;
  auto redraw = [&] {
    if (!added) return;
    rowsAddedOrRemoved();
    PlaceColorTabs();
    DrawColorBar();
  };
  try {
    for (std::size_t i = 1; i + 1 < values.size(); ++i) {
      dragIndex_ = -1;
      if (!stops_.inside(values[i])) continue;
      stops_.insertStop(values[i]);
      added = true;
    }
  } catch (...) {
    redraw();
    throw;
  }
  redraw();
}

void LutEditor::Command1_Click() {
  Batch batch(*this);
  RestoreFromOwner();
}

void LutEditor::Cancel_Click() {
  Batch batch(*this);
  RestoreFromOwner();
  endProgram();
}

void LutEditor::OK_Click() {
  Batch batch(*this);
  sendLutTable();
  bool flag = true;
  if (owner_) owner_->OK_Clicked(flag);
  hide();
}

void LutEditor::OpenBrowser_Click() {
  Batch batch(*this);
  if (installed<LutBrowserService>()) use<LutBrowserService>().openBrowser(*this);
}

void LutEditor::cmdSave_Click() {
  const WindowRef window = installed<EditorWindowService>() ? use<EditorWindowService>().windowOf(*this) : nullptr;
  cmdSaveFlow(stops_.BuildLutTable(), NoDataColor.color(), window);
}

void LutEditor::LutSaveAs(const std::string& path) {
  tintora::LutSaveAs(path, stops_.BuildLutTable(), NoDataColor.color());
}

void LutEditor::closeRequested() {
  endProgram();
}

void LutEditor::showModal() {
  if (installed<EditorWindowService>()) use<EditorWindowService>().showModal(*this);
}

void LutEditor::hide() {
  if (installed<EditorWindowService>()) use<EditorWindowService>().hide(*this);
}

}  // namespace tintora
