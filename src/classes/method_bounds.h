#pragma once

#include <string>
#include <vector>

#include "classes/class_data.h"
#include "classes/classification.h"

namespace tintora {

// One classification under way. A method's bounds function puts its bounds (ascending, the ends
// included) in `bounds` and its notes in the result, or sets the result's error and returns false;
// classify() then settles the bounds (the centre, the ends, repeats) and counts the classes.
struct MethodRun {
  MethodRun(const ClassData& values, const ClassParameters& parameters, Classification& into);

  const ClassData& data;
  const ClassParameters& p;
  Classification& result;
  const double lo, hi;   // the data's ends
  const bool symmetric;  // centred, by a method whose classes the centre makes symmetric
  std::vector<double> bounds;
  bool merged = false;  // repeated bounds were merged: fewer classes than asked for
};

// The bounds functions of the methods' table.
bool equalBounds(MethodRun& run);
bool fixedBounds(MethodRun& run);
bool quantileBounds(MethodRun& run);
bool percentileBounds(MethodRun& run);
bool naturalBreakBounds(MethodRun& run);
bool prettyBounds(MethodRun& run);
bool standardDeviationBounds(MethodRun& run);
bool headTailBounds(MethodRun& run);
bool maximumBreakBounds(MethodRun& run);
bool boxPlotBounds(MethodRun& run);
bool geometricBounds(MethodRun& run);
bool manualBounds(MethodRun& run);

// Removes repeated bounds (ascending input); true when some were removed.
bool mergeRepeats(std::vector<double>& bounds);

}  // namespace tintora
