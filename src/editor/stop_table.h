#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "controls/color_table_row_model.h"
#include "editor/edit_history.h"
#include "editor/graph_layout.h"
#include "lut/lut_table.h"

namespace tintora {

// The editor's stops: one stop row each, numbered from 0 in ascending order of value, the first and
// last locked and always there, each with the limits a typed or dragged value is kept between, and
// one graph tab per row (same index). Rows and tabs are plain data, so 32767 stops stay quick.
class StopTable {
 public:
  // Rows, stops and tabs are counted in 16 bits.
  static constexpr int kMaxRows = 32767;
  static constexpr const char* kTabDesignToolTip =
      "S pour supprimer, clic droit poour couleur, clic gauche pour d\xc3\xa9placer";

  enum class RowEvent { Value, Colour, Method };

  StopTable();
  StopTable(const StopTable&) = delete;
  StopTable& operator=(const StopTable&) = delete;

  // Raised after a row reported an edit of its own (for a typed value, after the inner neighbours'
  // limits followed it). Rows raise their events also while they are filled from code; `updating`
  // tells those apart.
  std::function<void(int index, RowEvent event)> rowEdited;

  int rowCount() const { return static_cast<int>(rows_.size()); }
  ColorTableRow& row(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  const ColorTableRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  const std::deque<ColorTableRow>& rows() const { return rows_; }
  const std::vector<GraphTab>& tabs() const { return tabs_; }
  // A tab's tooltip: its value as text once placed, the design text before.
  std::string tabToolTip(int index, char decimalSeparator) const;
  bool updating() const { return updating_; }
  // Strictly between the first and the last stop.
  bool inside(float x) const { return rows_.front().GetValue() < x && x < rows_.back().GetValue(); }

  // The stop whose interval holds x, by the evaluation's rule (lut/stop_search.h), or -1 outside the
  // end stops. Stops ascending.
  int intervalAt(float x) const;

  // The table last built from the rows.
  const LutTable& lutTable() const { return lutTable_; }
  // Rebuilds lutTable from the rows: value, method, colour and upper limit of each.
  const LutTable& BuildLutTable();
  // The same for the entries first to last only, after an edit that changed nothing else (a stop
  // moved: its own entry and the upper limit of the one before it); the whole table when the rows
  // are not as many as its entries.
  const LutTable& updateLutEntries(int first, int last);

  // The end stops at the ends of the data range: value and both limits there, locked, black and white.
  // Their methods and the rows between them are kept.
  void setEnds(float first, float last);
  // Replaces every stop with the table's entries (items 1 to 3). A table of fewer than two entries is
  // ignored (false); one of more than 32767 entries, or an entry whose items do not convert, throws
  // RuntimeError before anything changes.
  bool SetLutTable(const LutTable& table);
  // A stop at x (strictly inside the end stops) taking the colour and method of the stop after it;
  // the rows above move up by one. A 32768th stop throws RuntimeError 6, the stops as they were.
  void insertStop(float x);
  // insertStop at each value from first to last that lies inside the end stops, counting them in
  // added (also when a 32768th stop throws).
  void insertEach(const float* first, const float* last, int& added);
  // Moves a middle stop to x when x lies strictly between its limits; the neighbours' limits and
  // the tab follow. False (nothing changed) otherwise.
  bool moveStop(int index, float x);
  // Moves a middle stop by step, stopping just short of its limits. False when nothing moved.
  bool nudgeStop(int index, double step);
  // A stop midway from this stop to the next, as insertStop; false on the last stop or no room.
  bool insertAfter(int index);
  // Removes a middle stop; the end stops stay. False when index is not a middle stop.
  bool deleteStop(int index);
  // Every row as the history keeps it, and the rows made again from such records (at least two).
  std::vector<StopRecord> records() const;
  void restore(const std::vector<StopRecord>& records);
  // The tabs stand at their rows' values in their rows' colours (not while updating).
  void PlaceColorTabs();
  // The west-east pointer of a grabbed tab.
  void setSizing(int index, bool sizing) { tabs_.at(static_cast<std::size_t>(index)).sizing = sizing; }

 private:
  void wireRow(int index);
  void addRow();
  void valueTyped(int index, float value);

  std::deque<ColorTableRow> rows_;  // a deque: rows keep their address as rows are added
  std::vector<GraphTab> tabs_;
  LutTable lutTable_;
  bool updating_ = false;
};

}  // namespace tintora
