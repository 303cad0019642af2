#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

#include "editor/browser_link.h"
#include "editor/editor_texts.h"
#include "editor/editor_window_service.h"
#include "editor/lut_save.h"
#include "lut/bar_slices.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

// Collects the Change bits of one operation and raises viewChanged once when the outermost one ends.
class LutEditor::Batch {
 public:
  explicit Batch(LutEditor& editor) : editor_(editor) {
    if (editor_.batchDepth_++ == 0) editor_.loneMove_ = {};
  }
  ~Batch() {
    if (--editor_.batchDepth_ > 0) return;
    try {
      editor_.record();
    } catch (...) {  // out of memory for the history: the edit itself stands
    }
    if (editor_.pending_ == 0) return;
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
  // The swatch's own click changes the colour too: an edit like the others.
  NoDataColor.colorSet = [this](int32_t&) {
    Batch batch(*this);
    touch(kNoData);
  };
  history_.reset(stops_.records(), NoDataColor.color());
}

// ---- Undo and redo ----

void LutEditor::record() {
  if (restartHistory_) {
    restartHistory_ = false;
    dragMoved_ = false;
    history_.reset(stops_.records(), NoDataColor.color(), individualMark_, bounds_);
    return;
  }
  // Only what can change a stop, the no-data colour, the box's mark or the bounds kept is compared;
  // a drag waits for its drop.
  const bool markChanged = individualMark_ != history_.currentIndividualMark();
  const bool boundsChanged = bounds_ != history_.currentBounds();
  if ((!(pending_ & (kBar | kTabs | kNoData)) && !markChanged && !boundsChanged) || dragIndex_ != -1) return;
  history_.commit(stops_.records(), NoDataColor.color(), individualMark_, bounds_);
}

void LutEditor::dropDrag() {
  dragIndex_ = -1;
  if (!dragMoved_) return;
  dragMoved_ = false;
  history_.commit(stops_.records(), NoDataColor.color(), individualMark_, bounds_);
}

bool LutEditor::undo() {
  Batch batch(*this);
  dropDrag();
  return history_.undo() && showHistoryState();
}

bool LutEditor::redo() {
  Batch batch(*this);
  dropDrag();
  return history_.redo() && showHistoryState();
}

bool LutEditor::showHistoryState() {
  stops_.restore(history_.current());
  NoDataColor.setColor(history_.currentNoDataColor());
  individualMark_ = history_.currentIndividualMark();
  bounds_ = history_.currentBounds();
  rowsAddedOrRemoved();
  PlaceColorTabs();
  DrawColorBar();
  touch(kNoData);
  return true;
}

void LutEditor::setPreview(Vision vision) {
  Batch batch(*this);
  preview_ = vision;
  touch(kPreview);
}

void LutEditor::setCaption(const std::string& caption) {
  Batch batch(*this);
  caption_ = caption;
  touch(kCaption);
}

// ---- Initialisers ----

void LutEditor::DefaultLUT() {
  InitFromOrderedArray(DataRange::defaultSample(), -1);
}

void LutEditor::InitFromOrderedArray(const OrderedValues& pairs, int32_t) {
  Batch batch(*this);
  restartHistory();
  bounds_.reset();
  range_.takePairs(pairs);
  drawDistribution();
  sendLutTable();
}

void LutEditor::InitFromValueGroups(const ValueGroups& groups) {
  Batch batch(*this);
  restartHistory();
  bounds_.reset();
  dragIndex_ = -1;
  range_.takeGroups(groups);
  drawDistribution();
  sendLutTable();
}

void LutEditor::drawDistribution() {
  countsStale_ = true;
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

void LutEditor::replaceStops(const LutTable& table, std::optional<std::vector<StopBound>> bounds) {
  Batch batch(*this);
  SetLutTable(table);
  // Kept only once the stops took the table (it may throw); the batch then records both as one step.
  if (bounds && table.size() >= 2) bounds_ = std::make_shared<const std::vector<StopBound>>(std::move(*bounds));
}

const std::vector<StopBound>& LutEditor::keptBounds() const {
  return bounds_ ? *bounds_ : EditorView::keptBounds();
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
  bar_.slice(stops_.BuildLutTable(), range_.dataMin(), range_.dataMax(), kEditorBar);
  touch(kBar);
}

void LutEditor::DrawColorBarAround(int index) {
  if (stops_.updating()) return;
  bar_.reslice(stops_.updateLutEntries(index - 1, index), static_cast<std::size_t>(index - 1),
               static_cast<std::size_t>(index));
  touch(kBar);
}

// ---- Objects per interval ----

const IntervalCounts& LutEditor::counts() const {
  if (countsStale_) {
    counts_.setData(range_.distribution());
    countsStale_ = false;
  }
  return counts_;
}

double LutEditor::intervalObjects(int index) const {
  return counts().inInterval(stops_, index);
}

double LutEditor::objectsOutside() const {
  return counts().outside(stops_);
}

std::string LutEditor::intervalToolTip(int index) const {
  return counts().toolTip(stops_, index, decimalSeparator());
}

// ---- Gestures ----

void LutEditor::Graph_MouseMove(int, int, float x, float y) {
  Batch batch(*this);
  xText_ = positionText(x, range_.readoutDecimals(), decimalSeparator());
  graphToolTip_ = "Val: " + xText_ + " nbVal: " + positionText(y, -1, decimalSeparator());
  touch(kReadouts);
  const float from = dragIndex_ >= 0 && dragIndex_ < rowCount() ? row(dragIndex_).GetValue() : 0;
  if (!stops_.moveStop(dragIndex_, x)) return;
  dragMoved_ = true;
  touch(kRows | kTabs);
  DrawColorBarAround(dragIndex_);
  // Alone only when nothing else in this batch changed more than the read-outs.
  if (batchDepth_ == 1 && (pending_ & ~(kRows | kTabs | kBar | kReadouts)) == 0) loneMove_ = {dragIndex_, from, x};
}

void LutEditor::Graph_MouseUp(int button, int, float x, float) {
  Batch batch(*this);
  dropDrag();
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
    dropDrag();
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
      dropDrag();
      dragIndex_ = index;
      touch(kTabs);
    } else {
      dropDrag();
    }
  } else if (shift == kCtrl) {
    if (!stops_.deleteStop(index)) return;
    rowsAddedOrRemoved();
    PlaceColorTabs();
    DrawColorBar();
  }
}

void LutEditor::GraphColorTab_KeyDown(int index, int keyCode, int shift) {
  Batch batch(*this);
  if (index < 0 || index >= rowCount()) return;
  // One slice of the colour bar per step; ten with Shift.
  const double step =
      std::fabs(static_cast<double>(range_.dataMax()) - range_.dataMin()) / 256 * ((shift & kShift) ? 10 : 1);
  bool changed = false;
  switch (keyCode) {
    case kKeyLeft:
    case kKeyDown: changed = stops_.nudgeStop(index, -step); break;
    case kKeyRight:
    case kKeyUp: changed = stops_.nudgeStop(index, step); break;
    case kKeyDelete: changed = stops_.deleteStop(index); break;
    case kKeyInsert: changed = stops_.insertAfter(index); break;
    default: break;
  }
  if (!changed) return;
  if (keyCode == kKeyDelete || keyCode == kKeyInsert) rowsAddedOrRemoved();
  PlaceColorTabs();
  DrawColorBar();
  touch(kRows);
}

// ---- The check box and the buttons ----

void LutEditor::Indiv_Click() {
  Batch batch(*this);
  // As a left release at every inner data value in turn; the tabs and the bar, which each release
  // would redraw, are drawn once at the end, from the same rows, also when the rows run out.
  dropDrag();
  // The click sets or clears the box's mark, which only shows; undo takes it back with the stops.
  individualMark_ = !individualMark_;
  touch(kRows);
  const std::vector<float>& values = range_.dataValues();
  int added = 0;
  auto redraw = [&] {
    if (added == 0) return;
    rowsAddedOrRemoved();
    PlaceColorTabs();
    DrawColorBar();
  };
  try {
    if (values.size() > 2) stops_.insertEach(values.data() + 1, values.data() + values.size() - 1, added);
  } catch (...) {
    redraw();
    throw;
  }
  redraw();
}

void LutEditor::Command1_Click() {
  Batch batch(*this);
  // The stops are no longer one per value: the box says so.
  individualMark_ = false;
  touch(kRows);
  RestoreFromOwner();
}

void LutEditor::Cancel_Click() {
  Batch batch(*this);
  RestoreFromOwner();
  endProgram();
}

void LutEditor::OK_Click() {
  noteMilestone("ok-clicked");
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
  const DialogOwner window =
      installed<EditorWindowService>() ? use<EditorWindowService>().windowOf(*this) : DialogOwner();
  const std::string recipe = classRecipe();
  cmdSaveFlow(stops_.BuildLutTable(), NoDataColor.color(), window, recipe);
}

void LutEditor::LutSaveAs(const std::string& path) {
  const std::string recipe = classRecipe();
  tintora::LutSaveAs(path, stops_.BuildLutTable(), NoDataColor.color(), RampFormat::Lut, recipe);
}

void LutEditor::keepClassRecipe(const std::string& text) {
  recipeText_ = text;
  recipeTable_ = stops_.BuildLutTable();
}

std::string LutEditor::classRecipe() {
  // Whatever changed the stops since (a drag, undo, a LUT from the browser) leaves a table the
  // classification did not place.
  return !recipeText_.empty() && stops_.BuildLutTable() == recipeTable_ ? recipeText_ : std::string();
}

void LutEditor::closeRequested() {
  endProgram();
}

void LutEditor::showModal() {
  {
    Batch batch(*this);
    restartHistory();
  }
  if (installed<EditorWindowService>()) use<EditorWindowService>().showModal(*this);
}

void LutEditor::hide() {
  if (installed<EditorWindowService>()) use<EditorWindowService>().hide(*this);
}

}  // namespace tintora
