/*
 * Holds the stops as rows with limits for their values, one graph tab per row, and a LutTable
 * derived from the rows. SetLutTable and restore rewrite the rows and then refresh tabs and table
 * themselves, and deleteStop goes through SetLutTable. insertStop, moveStop and setEnds do not
 * rebuild the table; BuildLutTable or updateLutEntries does that. While updating_ is set,
 * PlaceColorTabs does nothing, so tabs are not placed from half-written rows.
 */
#include "editor/stop_table.h"

#include <algorithm>
#include <cmath>

#include "lut/stop_search.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
constexpr int32_t kBlack = 0x00000000;
constexpr int32_t kWhite = 0x00FFFFFF;

// An end stop: its value and both limits at value, locked, in colour. Its method is the caller's.
void setEnd(ColorTableRow& row, float value, int32_t color) {
  row.setMin(value);
  row.setMax(value);
  row.SetValue(value);
  row.SetLock(true);
  row.setColor(color);
}
}  // namespace

StopTable::StopTable() {
  for (int i = 0; i < 2; ++i) {
    rows_.emplace_back();
    wireRow(i);
    tabs_.emplace_back();
  }
  rows_[0].SetLock(true);
  rows_[1].SetLock(true);
}

// The callbacks hold the row's position, not its stop. Rows are therefore added and dropped only
// at the end, and insertStop shifts contents between rows instead. A typed value reaches the
// neighbours' limits before rowEdited is told.
void StopTable::wireRow(int index) {
  ColorTableRow& r = rows_[static_cast<std::size_t>(index)];
  r.offsetChanged = [this, index](float& value) {
    valueTyped(index, value);
    if (rowEdited) rowEdited(index, RowEvent::Value);
  };
  r.colorChanged = [this, index](int32_t&) {
    if (rowEdited) rowEdited(index, RowEvent::Colour);
  };
  r.methodChanged = [this, index](uint8_t&) {
    if (rowEdited) rowEdited(index, RowEvent::Method);
  };
}

// Only the inner neighbours follow a typed value: the end stops' limits stay at their own values.
void StopTable::valueTyped(int index, float value) {
  const int last = rowCount() - 1;
  if (index > 1) rows_[static_cast<std::size_t>(index - 1)].setMax(value);
  if (index < last - 1) rows_[static_cast<std::size_t>(index + 1)].setMin(value);
}

// Adds the row alone; the caller must grow tabs_ to match.
void StopTable::addRow() {
  if (rowCount() >= kMaxRows) throw RuntimeError(err::Overflow);
  rows_.emplace_back();
  wireRow(rowCount() - 1);
}

std::string StopTable::tabToolTip(int index, char decimalSeparator) const {
  const GraphTab& tab = tabs_.at(static_cast<std::size_t>(index));
  return tab.placed ? singleToText(tab.tipValue, decimalSeparator) : kTabDesignToolTip;
}

// Searches the rows' own values, so it does not depend on lutTable_ being up to date; -1 means no
// interval holds x.
int StopTable::intervalAt(float x) const {
  const auto interval = intervalHolding(rows_.begin(), rows_.size(), x, &ColorTableRow::GetValue);
  return interval ? static_cast<int>(*interval) : -1;
}

namespace {
LutEntry entryOf(const ColorTableRow& r) {
  return LutEntry::stop(r.GetValue(), r.GetMode(), r.GetColor(), r.getMax());
}
}  // namespace

const LutTable& StopTable::BuildLutTable() {
  lutTable_.resize(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) lutTable_[i] = entryOf(rows_[i]);
  return lutTable_;
}

// The range is clipped to the rows, and a changed row count forces a full rebuild. An entry
// carries its row's upper limit, so moving stop 3 alters entries 2 and 3.
const LutTable& StopTable::updateLutEntries(int first, int last) {
  if (lutTable_.size() != rows_.size()) return BuildLutTable();
  for (int i = std::max(first, 0); i <= std::min(last, rowCount() - 1); ++i)
    lutTable_[static_cast<std::size_t>(i)] = entryOf(rows_[static_cast<std::size_t>(i)]);
  return lutTable_;
}

void StopTable::setEnds(float first, float last) {
  updating_ = true;
  setEnd(rows_.front(), first, kBlack);
  setEnd(rows_.back(), last, kWhite);
  updating_ = false;
}

bool StopTable::SetLutTable(const LutTable& table) {
  const std::size_t m = table.size();
  if (m < 2) return false;
  if (m > static_cast<std::size_t>(kMaxRows)) throw RuntimeError(err::Overflow);
  struct Item {
    float value;
    uint8_t method;
    int32_t color;
  };
  // All entries are checked and converted before the first row is touched, so an unfilled one
  // throws with the stops unchanged.
  std::vector<Item> items;
  items.reserve(m);
  for (const LutEntry& e : table) {
    if (!e.filled) throw RuntimeError(err::TypeMismatch);
    items.push_back({toSingle(e.value), toByte(e.method), toLong(e.color)});
  }

  while (rows_.size() > 2) rows_.pop_back();
  tabs_.resize(2);
  updating_ = true;
  rows_[0].SetMode(items[0].method);
  setEnd(rows_[0], items[0].value, items[0].color);
  // Each pass fills the current last row and adds an empty one after it. With 4 entries, rows 1
  // and 2 are filled here and row 3 is left for the end stop. Row 1 may have been a locked end,
  // hence the unlocking.
  for (std::size_t i = 1; i + 1 < m; ++i) {
    ColorTableRow& r = rows_[i];
    r.SetLock(false);
    r.SetValue(items[i].value);
    r.SetMode(items[i].method);
    r.setColor(items[i].color);
    r.setMin(items[i - 1].value);
    r.setMax(items[i + 1].value);
    addRow();
    tabs_.emplace_back();
  }
  rows_[m - 1].SetMode(items[m - 1].method);
  setEnd(rows_[m - 1], items[m - 1].value, items[m - 1].color);
  updating_ = false;
  PlaceColorTabs();
  BuildLutTable();
  return true;
}

// x must lie inside the ends; the callers here check that. Rows are walked from the top, each stop
// above x moving up one. Putting 5 into 0, 10, 20 moves 20 to row 3 and 10 to row 2, then writes 5
// into row 1 with limits 0 and 10. A stop equal to x stays below the new one.
void StopTable::insertStop(float x) {
  if (rowCount() >= kMaxRows) throw RuntimeError(err::Overflow);
  tabs_.emplace_back();
  addRow();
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
    // The method needs no copying: row i still holds that of the stop just copied up from it.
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
}

void StopTable::insertEach(const float* first, const float* last, int& added) {
  for (const float* x = first; x != last; ++x) {
    if (!inside(*x)) continue;
    insertStop(*x);
    // Counted one by one, so added is right even if a later insertStop throws at the row limit.
    ++added;
  }
}

bool StopTable::moveStop(int index, float x) {
  if (index < 1 || index >= rowCount() - 1) return false;
  ColorTableRow& r = rows_[static_cast<std::size_t>(index)];
  // Strictly between the limits, so a stop never lands on its neighbour; NaN fails too.
  if (!(r.getMin() < x && x < r.getMax())) return false;
  r.SetValue(x);
  // Unlike valueTyped, this also sets the facing limit of an end stop.
  rows_[static_cast<std::size_t>(index - 1)].setMax(x);
  rows_[static_cast<std::size_t>(index + 1)].setMin(x);
  tabs_[static_cast<std::size_t>(index)].center = x;
  return true;
}

bool StopTable::nudgeStop(int index, double step) {
  if (index < 1 || index >= rowCount() - 1) return false;
  const ColorTableRow& r = row(index);
  // The nearest values inside the limits. With limits 1 and 2, a step of 10 from 1.5 stops just
  // below 2, which moveStop still accepts.
  const double low = std::nextafter(r.getMin(), r.getMax()), high = std::nextafter(r.getMax(), r.getMin());
  if (!(low <= high)) return false;  // no room between the limits
  return moveStop(index, static_cast<float>(std::clamp(r.GetValue() + step, low, high)));
}

bool StopTable::insertAfter(int index) {
  if (index < 0 || index + 1 >= rowCount()) return false;
  // Added in double, so two large values cannot overflow. Between adjacent floats the midpoint can
  // round back to the lower value, which is refused below.
  const float x = static_cast<float>((static_cast<double>(row(index).GetValue()) + row(index + 1).GetValue()) / 2);
  if (!inside(x) || !(row(index).GetValue() < x)) return false;
  insertStop(x);
  return true;
}

bool StopTable::deleteStop(int index) {
  BuildLutTable();
  if (index < 1 || index >= static_cast<int>(lutTable_.size()) - 1) return false;
  // A copy, because SetLutTable rebuilds lutTable_. It also derives the neighbours' limits afresh:
  // removing 10 from 0, 10, 20, 30 gives 20 a lower limit of 0.
  LutTable shorter = lutTable_;
  shorter.erase(shorter.begin() + index);
  return SetLutTable(shorter);
}

// Unlike a LutTable, the records keep both limits and the lock, so restore can put them back as
// they were instead of deriving them.
std::vector<StopRecord> StopTable::records() const {
  std::vector<StopRecord> out(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ColorTableRow& r = rows_[i];
    out[i] = {r.GetValue(), r.getMin(), r.getMax(), r.GetColor(), r.GetMode(), r.GetLock()};
  }
  return out;
}

void StopTable::restore(const std::vector<StopRecord>& records) {
  // A record list of impossible size is ignored and the stops stay as they are.
  if (records.size() < 2 || records.size() > static_cast<std::size_t>(kMaxRows)) return;
  while (rows_.size() > records.size()) rows_.pop_back();
  while (rows_.size() < records.size()) addRow();
  tabs_.resize(records.size());
  updating_ = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ColorTableRow& r = rows_[i];
    const StopRecord& s = records[i];
    r.setMin(s.min);
    r.setMax(s.max);
    r.SetValue(s.value);
    r.SetLock(s.lock);
    r.SetMode(s.method);
    r.setColor(s.color);
  }
  updating_ = false;
  PlaceColorTabs();
  BuildLutTable();
}

void StopTable::PlaceColorTabs() {
  if (updating_) return;
  for (std::size_t i = 0; i < tabs_.size() && i < rows_.size(); ++i) {
    GraphTab& tab = tabs_[i];
    tab.center = rows_[i].GetValue();
    tab.tipValue = tab.center;
    tab.color = rows_[i].GetColor();
    tab.placed = true;
  }
}

}  // namespace tintora
