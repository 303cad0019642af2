#pragma once

#include <cstdint>
#include <vector>

#include "browser/bar_drawing.h"
#include "browser/lut_fitting.h"
#include "lut/bar_slices.h"
#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// One ramp on its way to a browser row's bar: the ramp as its file gave it, then the table placed on
// the data and fitted by the option, then the bar's slices and the data-range marker. Each refit
// starts again from the ramp, so fittings never accumulate. ColorBarRow is its façade.
class RampRow {
 public:
  // The ramp a file gave; rows the file announced but did not hold carry nothing and are dropped.
  void setRamp(Ramp ramp);

  // The data range, taking effect at the next refit.
  void setDataRange(float min, float max) {
    dataMin_ = min;
    dataMax_ = max;
  }
  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }

  // The table becomes the ramp placed on the data, with the ramp's no-data colour.
  void refit();
  // The table becomes `table`, the no-data colour staying as it is.
  void setTable(LutTable table) { table_ = std::move(table); }
  // Reshapes the table by the option (0..2; others reshape nothing). A refused clip leaves it as
  // it was.
  FitOutcome fit(int option) {
    return table_.empty() ? FitOutcome::Reshaped : reshapeToData(table_, option, dataMin_, dataMax_);
  }
  const LutTable& table() const { return table_; }
  int32_t noDataColor() const { return noDataColor_; }

  // The bar over min..max (the values its boxes show) in a row whose bar starts at barLeft and is
  // barWidth wide, in twips; an empty table draws nothing.
  void drawBar(double min, double max, double barLeft, double barWidth);
  const std::vector<BarSlice>& slices() const { return slices_; }
  const RangeMarker& marker() const { return marker_; }

  // The table the editor receives (buildHandOverTable); throws when the table cannot be handed over.
  LutTable handOver(int option) const { return buildHandOverTable(table_, option, dataMin_, dataMax_, noDataColor_); }

 private:
  Ramp ramp_;
  float dataMin_ = 0, dataMax_ = 0;
  LutTable table_;
  int32_t noDataColor_ = 0;
  std::vector<BarSlice> slices_;
  RangeMarker marker_;
};

}  // namespace tintora
