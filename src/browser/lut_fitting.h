#pragma once

#include <cstdint>

#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// Fitting a saved LUT to the range of the data being coloured.
//   0 "Clip data to colors": the LUT keeps its values.
//   1 "Clip color to data ": the LUT is cut to the stops that cover the data, or its end stops are
//     moved out to the data bounds.
//   2 "Warp to Fit current data": every stop value is mapped linearly onto the data range.
// Any other option reshapes nothing.
enum FitOption : int16_t { kClipDataToColors = 0, kClipColorToData = 1, kWarpToData = 2 };

enum class FitOutcome {
  Reshaped,
  DataAboveLut,  // option 1 with no stop above the data minimum: the table is left as it was
  DataBelowLut,  // option 1 with the data maximum under the first stop: the table is left as it was
};

// Where a ramp lands on the data, before any option: relative positions on dataMin..dataMax (on 0
// to 100 while that range is empty), absolute ones where the file put them.
LutTable placeOnData(const Ramp& ramp, float dataMin, float dataMax);

// Reshapes the table in place by the option, its stops first taken as the 32-bit floats evaluation
// takes (so a LUT fits the same before and after its save; the hand-over does the same). The two
// refusals of option 1 leave the table untouched; the caller then falls back to option 0. A warp of
// a LUT whose first and last stops share a value puts every stop but the last on the data minimum
// and the last on the data maximum.
FitOutcome reshapeToData(LutTable& table, int option, float dataMin, float dataMax);

// The table the editor receives from a reshaped row table: for option 2 a copy; otherwise the stops
// that cover the data range, the first at dataMin and the last at dataMax with the LUT's colours
// there, and for option 0 bands in the no-data colour where the data reach beyond the LUT.
// Throws RuntimeError when the table cannot be handed over (fewer than two stops, an item that does
// not convert).
LutTable buildHandOverTable(const LutTable& table, int option, float dataMin, float dataMax, int32_t noDataColor);

}  // namespace tintora
