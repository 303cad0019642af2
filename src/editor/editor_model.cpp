#include "editor/editor_model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "editor/browser_link.h"
#include "editor/lut_save.h"
#include "lut/bar_slices.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
constexpr int32_t kBlack = 0x00000000;
constexpr int32_t kWhite = 0x00FFFFFF;
constexpr float kNoCount = -9999999.0f;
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
  for (int i = 0; i < 2; ++i) {
    rows_.emplace_back();
    wireRow(i);
    createTab();
  }
  rows_[0].SetLock(true);
  rows_[1].SetLock(true);
}

void LutEditor::setCaption(const std::string& caption) {
  Batch batch(*this);
  caption_ = caption;
  touch(kCaption);
}

void LutEditor::wireRow(int index) {
  ColorTableRow& r = rows_[static_cast<std::size_t>(index)];
  r.offsetChanged = [this, index](float& value) { offsetChanged(index, value); };
  r.colorChanged = [this, index](int32_t&) { colorChanged(index); };
  r.methodChanged = [this, index](uint8_t&) { methodChanged(index); };
}

void LutEditor::createTab() {
  tabs_.emplace_back();
  touch(kTabs);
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
  const char separator = decimalSeparator();
  std::vector<Point> points;
  float maxCount = kNoCount;
  if (pairs.isSized()) {
    for (int i = pairs.rowLower(); i <= pairs.rowUpper(); ++i) {
      const Point p{toSingle(pairs.at(i, 1).toNumber(separator)), toSingle(pairs.at(i, 2).toNumber(separator))};
      maxCount = std::max(maxCount, p.count);
      points.push_back(p);
    }
  }
  dataValues_.clear();
  for (const Point& p : points) dataValues_.push_back(p.value);
  maxCount_ = maxCount;
  if (!points.empty()) takeRange(points.front().value, points.back().value);
  drawDistribution(std::move(points));
  sendLutTable();
}

void LutEditor::InitFromStraightArray(std::vector<double>& values, int32_t noDataValue) {
  Batch batch(*this);
  dragIndex_ = -1;
  takeGroups(groupStraightValues(values, noDataValue, kNoCount));
}

void LutEditor::InitFromStdArray(const CellTable& grid, int32_t noDataValue) {
  Batch batch(*this);
  dragIndex_ = -1;
  takeGroups(groupGridValues(grid, noDataValue, decimalSeparator()));
}

void LutEditor::takeGroups(const ValueGroups& grouped) {
  std::vector<Point> points;
  points.reserve(grouped.groups.size());
  dataValues_.clear();
  dataValues_.reserve(grouped.groups.size());
  for (const ValueCount& g : grouped.groups) {
    points.push_back({g.value, g.count});
    dataValues_.push_back(g.value);
  }
  // With no value left the range stays as it was, and so does the vertical scale.
  if (!points.empty()) {
    maxCount_ = grouped.maxCount;
    takeRange(dataValues_.front(), dataValues_.back());
  }
  drawDistribution(std::move(points));
  sendLutTable();
}

void LutEditor::setPropertiesx(const CellTable& pairs) {
  Batch batch(*this);
  dragIndex_ = -1;
  const char separator = decimalSeparator();
  std::vector<Point> points;
  float maxCount = kNoCount;
  if (pairs.isSized()) {
    for (int i = pairs.rowLower(); i <= pairs.rowUpper(); ++i) {
      points.push_back({toSingle(pairs.at(i, 1).toNumber(separator)), toSingle(pairs.at(i, 2).toNumber(separator))});
      maxCount = std::max(maxCount, points.back().count);
    }
  }
  maxCount_ = maxCount;
  if (!points.empty()) takeRange(points.front().value, points.back().value);
  drawDistribution(std::move(points));
}

void LutEditor::takeRange(float first, float last) {
  dataMin_ = first;
  dataMax_ = last;
  if (dataMin_ != dataMax_ || !std::isfinite(dataMin_)) return;
  // A single distinct value would give a scale of zero width: widen it to 1 % of the value on each
  // side (one unit around 0), so the value sits between the end stops.
  const double v = dataMin_;
  const double half = v == 0 ? 1.0 : std::fabs(v) * 0.01;
  dataMin_ = static_cast<float>(std::max(v - half, -static_cast<double>(FLT_MAX)));
  dataMax_ = static_cast<float>(std::min(v + half, static_cast<double>(FLT_MAX)));
}

void LutEditor::drawDistribution(std::vector<Point> points) {
  ResetRangeAndScale();
  distribution_ = std::move(points);
  touch(kGraph);
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::ResetRangeAndScale() {
  updating_ = true;
  ColorTableRow& first = rows_.front();
  first.setMin(dataMin_);
  first.setMax(dataMin_);
  first.SetValue(dataMin_);
  first.SetLock(true);
  first.setColor(kBlack);
  ColorTableRow& last = rows_.back();
  last.setMin(dataMax_);
  last.setMax(dataMax_);
  last.SetValue(dataMax_);
  last.SetLock(true);
  last.setColor(kWhite);

  distribution_.clear();
  const double range = std::fabs(static_cast<double>(dataMax_) - dataMin_);
  // Counts of zero or less would give the graph no height; such a graph is scaled as if for one.
  const double count = maxCount_ > 0 ? maxCount_ : 1.0;
  graphScale_.left = static_cast<float>(dataMin_ - range * 0.025);
  graphScale_.width = static_cast<float>(range * 1.05);
  if (graphScale_.width == 0) graphScale_.width = 1;
  graphScale_.top = static_cast<float>(count * 1.1);
  graphScale_.height = static_cast<float>(-count * 1.3);
  updating_ = false;
  touch(kRows | kGraph | kBar);
}

// ---- The exchange of tables ----

void LutEditor::BuildLutTable() {
  lutTable_.resize(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ColorTableRow& r = rows_[i];
    lutTable_[i] = LutEntry::stop(r.GetValue(), r.GetMode(), r.GetColor(), r.getMax());
  }
}

void LutEditor::sendLutTable() {
  Batch batch(*this);
  BuildLutTable();
  const LutTable copy = lutTable_;
  if (owner_) owner_->ReceiveLutTable(copy);
}

void LutEditor::SetLutTable(const LutTable& table) {
  Batch batch(*this);
  const std::size_t m = table.size();
  if (m < 2) return;
  if (m > static_cast<std::size_t>(kMaxRows)) throw RuntimeError(err::Overflow);
  struct Item {
    float value;
    uint8_t method;
    int32_t color;
  };
  std::vector<Item> items;
  items.reserve(m);
  for (const LutEntry& e : table) {
    if (!e.filled) throw RuntimeError(err::TypeMismatch);
    items.push_back({toSingle(e.value), toByte(e.method), toLong(e.color)});
  }

  removeRowsAfterSecond();
  updating_ = true;
  ColorTableRow& first = rows_[0];
  first.SetValue(items[0].value);
  first.setMin(items[0].value);
  first.setMax(items[0].value);
  first.SetLock(true);
  first.SetMode(items[0].method);
  first.setColor(items[0].color);
  for (std::size_t i = 1; i + 1 < m; ++i) {
    ColorTableRow& r = rows_[i];
    r.SetLock(false);
    r.SetValue(items[i].value);
    r.SetMode(items[i].method);
    r.setColor(items[i].color);
    r.setMin(items[i - 1].value);
    r.setMax(items[i + 1].value);
    AddRow();
    createTab();
  }
  ColorTableRow& last = rows_[m - 1];
  last.SetValue(items[m - 1].value);
  last.setMin(items[m - 1].value);
  last.setMax(items[m - 1].value);
  last.SetMode(items[m - 1].method);
  last.setColor(items[m - 1].color);
  last.SetLock(true);
  updating_ = false;
  touch(kRows);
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

void LutEditor::AddRow() {
  if (rowCount() >= kMaxRows) throw RuntimeError(err::Overflow);
  rows_.emplace_back();
  wireRow(rowCount() - 1);
  touch(kRows);
  UpdateScrollBar();
}

void LutEditor::removeRowsAfterSecond() {
  while (rows_.size() > 2) rows_.pop_back();
  tabs_.resize(2);
  touch(kRows | kTabs);
  UpdateScrollBar();
}

void LutEditor::UpdateScrollBar() {
  if (containerHeight() > kFrameHeight) {
    scrollMax_ = containerHeight() - kFrameHeight;
    scrollVisible_ = true;
  } else {
    scrollVisible_ = false;
  }
  // Back to the top also when the bar goes: a hidden bar could not bring scrolled-off rows back.
  setScrollValue(0);
  touch(kScroll);
}

void LutEditor::setScrollValue(int value) {
  if (value == scrollValue_) return;
  scrollValue_ = value;
  containerTop_ = -value;
  touch(kScroll | kRows);
}

void LutEditor::VScroll1_Change(int value) {
  Batch batch(*this);
  setScrollValue(std::clamp(value, 0, scrollVisible_ ? scrollMax_ : 0));
}

// ---- Tabs and the colour bar ----

void LutEditor::PlaceColorTabs() {
  if (updating_) return;
  for (std::size_t i = 0; i < tabs_.size() && i < rows_.size(); ++i) {
    GraphTab& tab = tabs_[i];
    tab.center = rows_[i].GetValue();
    tab.tipValue = tab.center;
    tab.color = rows_[i].GetColor();
    tab.placed = true;
  }
  touch(kTabs);
}

std::string LutEditor::tabToolTip(int index) const {
  const GraphTab& tab = tabs_.at(static_cast<std::size_t>(index));
  return tab.placed ? singleToText(tab.tipValue, decimalSeparator()) : kTabDesignToolTip;
}

void LutEditor::DrawColorBar() {
  if (updating_) return;
  BuildLutTable();
  slices_ = sliceColorBar(lutTable_, dataMin_, dataMax_, kEditorBar);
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
  if (dragIndex_ < 1 || dragIndex_ >= rowCount() - 1) return;
  ColorTableRow& r = rows_[static_cast<std::size_t>(dragIndex_)];
  if (!(r.getMin() < x && x < r.getMax())) return;
  r.SetValue(x);
  rows_[static_cast<std::size_t>(dragIndex_ - 1)].setMax(x);
  rows_[static_cast<std::size_t>(dragIndex_ + 1)].setMin(x);
  tabs_[static_cast<std::size_t>(dragIndex_)].center = x;
  touch(kRows | kTabs);
  DrawColorBar();
}

void LutEditor::Graph_MouseUp(int button, int, float x, float) {
  Batch batch(*this);
  dragIndex_ = -1;
  if (button == kRightButton) return;
  const int last = rowCount() - 1;
  if (!(rows_[0].GetValue() < x && x < rows_[static_cast<std::size_t>(last)].GetValue())) return;
  insertStop(x);
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::insertStop(float x) {
  if (rowCount() >= kMaxRows) throw RuntimeError(err::Overflow);
  createTab();
  AddRow();
  updating_ = true;
  for (int i = rowCount() - 1; i >= 1; --i) {
    ColorTableRow& r = rows_[static_cast<std::size_t>(i)];
    ColorTableRow& below = rows_[static_cast<std::size_t>(i - 1)];
    if (below.GetValue() > x) {
      r.setColor(below.GetColor());
      r.SetLock(below.GetLock());
      r.setMax(below.getMax());
      r.setMin(below.getMin());
      r.SetMode(below.GetMode());
      r.SetValue(below.GetValue());
      continue;
    }
    // The stop above is always there: the last stop lies above x, so row i was copied upward.
    ColorTableRow& above = rows_[static_cast<std::size_t>(i + 1)];
    r.setColor(above.GetColor());
    r.SetLock(false);
    r.setMax(above.GetValue());
    r.setMin(below.GetValue());
    r.SetValue(x);
    below.setMax(x);
    above.setMin(x);
    break;
  }
  updating_ = false;
  touch(kRows);
}

void LutEditor::GraphColorTab_Click(int index) {
  Batch batch(*this);
  if (dragIndex_ != -1) {
    dragIndex_ = -1;
    return;
  }
  if (index < 0 || index >= rowCount()) return;
  rows_[static_cast<std::size_t>(index)].pickColor();
  touch(kRows);
}

void LutEditor::GraphColorTab_MouseDown(int index, int button, int shift, float, float) {
  Batch batch(*this);
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  if (button != kRightButton) {
    tabs_[static_cast<std::size_t>(index)].sizing = false;
    touch(kTabs);
    return;
  }
  const int entries = static_cast<int>(lutTable_.size());
  if (shift == kShift) {
    if (index != 0 && index < entries - 1) {
      tabs_[static_cast<std::size_t>(index)].sizing = true;
      dragIndex_ = index;
      touch(kTabs);
    } else {
      dragIndex_ = -1;
    }
  } else if (shift == kCtrl) {
    deleteStop(index);
  }
}

void LutEditor::deleteStop(int index) {
  BuildLutTable();
  if (index < 1 || index >= static_cast<int>(lutTable_.size()) - 1) return;
  LutTable shorter = lutTable_;
  shorter.erase(shorter.begin() + index);
  SetLutTable(shorter);
}

// ---- Row events ----

void LutEditor::offsetChanged(int index, float value) {
  Batch batch(*this);
  const int last = rowCount() - 1;
  if (index > 1) rows_[static_cast<std::size_t>(index - 1)].setMax(value);
  if (index < last - 1) rows_[static_cast<std::size_t>(index + 1)].setMin(value);
  touch(kRows);
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::colorChanged(int) {
  Batch batch(*this);
  touch(kRows);
  if (updating_) return;
  PlaceColorTabs();
  DrawColorBar();
}

void LutEditor::methodChanged(int) {
  Batch batch(*this);
  touch(kRows);
  DrawColorBar();
}

// ---- The check box and the buttons ----

void LutEditor::Indiv_Click() {
  Batch batch(*this);
  // As a left release at every inner data value in turn; the tabs and the bar, which each release
  // would redraw, are drawn once at the end, from the same rows.
  bool added = false;
  try {
    for (std::size_t i = 1; i + 1 < dataValues_.size(); ++i) {
      const float x = dataValues_[i];
      dragIndex_ = -1;
      if (!(rows_.front().GetValue() < x && x < rows_.back().GetValue())) continue;
      insertStop(x);
      added = true;
    }
  } catch (...) {
    if (added) {
      PlaceColorTabs();
      DrawColorBar();
    }
    throw;
  }
  if (added) {
    PlaceColorTabs();
    DrawColorBar();
  }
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
  BuildLutTable();
  cmdSaveFlow(lutTable_, NoDataColor.color(), window);
}

void LutEditor::LutSaveAs(const std::string& path) {
  BuildLutTable();
  tintora::LutSaveAs(path, lutTable_, NoDataColor.color());
}

void LutEditor::closeRequested() {
  endProgram();
}

void LutEditor::showModal() {
  if (showModalHook) showModalHook();
}

void LutEditor::hide() {
  if (hideHook) hideHook();
}

}  // namespace tintora
