/*
 * Inputs set by setRamp and setDataRange reach the table only through refit, and the table reaches
 * the slices and marker only through drawBar.
 */
#include "browser/ramp_row.h"

#include <algorithm>

namespace tintora {

void RampRow::setRamp(Ramp ramp) {
  LutTable& table = ramp.table;
  table.erase(std::remove_if(table.begin(), table.end(), [](const LutEntry& e) { return !e.filled; }), table.end());
  ramp_ = std::move(ramp);
}

void RampRow::refit() {
  table_ = placeOnData(ramp_, dataMin_, dataMax_);
  noDataColor_ = ramp_.noDataColor;
}

void RampRow::drawBar(double min, double max, double barLeft, double barWidth) {
  // Cleared before the empty test, so a table gone empty does not keep its old bar.
  slices_.clear();
  marker_ = RangeMarker{};
  if (table_.empty()) return;
  slices_ = sliceColorBar(table_, min, max, kRowBar);
  marker_ = placeRangeMarker(min, max, barLeft, barWidth, dataMin_, dataMax_);
}

}  // namespace tintora
