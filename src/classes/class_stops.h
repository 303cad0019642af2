#pragma once

#include <cstdint>
#include <vector>

#include "classes/classification.h"
#include "lut/lut_table.h"

namespace tintora {

// Where the classes go in a LUT. The stop of class i (i > 0) sits at the midpoint between the largest
// value of the classes below and the smallest value of class i, as a 32-bit float strictly above the
// first and not above the second, so every object lands in the class the method put it in, whichever
// side a value on a bound belongs to. Next to an empty class the method's bound is used, kept inside
// that gap. The first stop is the lower of `firstStop` and the lowest bound, the last the higher of
// `lastStop` and the highest bound, so bounds outside the end stops move the end stops; where the last
// class would have no width (its stop on the maximum), the last stop lies a float step above it.
// Returns k + 1 values for k classes (ascending, never descending).
std::vector<float> classStopValues(const Classification& classes, const ClassData& data, float firstStop,
                                   float lastStop);

// A method's bound with the stop placed for it (the stops are where the LUT's colours change, the
// bounds what the method found), so a legend can name the bound while its stop stays there.
struct StopBound {
  float stop = 0;
  double bound = 0;
  bool operator==(const StopBound&) const = default;
};

// The k + 1 stops of classStopValues paired with the classification's k + 1 bounds, ascending.
std::vector<StopBound> stopBounds(const std::vector<float>& stops, const Classification& classes);

// The classes of other data as a LUT of the stops colours them: value v is in class i when
// stops[i] <= v < stops[i + 1] as a float (the last class takes its top stop too), with the
// classification's bounds as the classes' bounds. `outside` gets the objects below the first stop or
// above the last. For classes made from some data and shown over others (pooled or pinned classes).
std::vector<ClassInterval> classesByStops(const Classification& classes, const std::vector<float>& stops,
                                          const ClassData& data, double& outside);

// The editor's stop table for the classes, given their k + 1 stops (classStopValues): one "None"
// stop per class in its colour at its stop value, and the last stop in the last class's colour; the
// upper items are the next stop's value. Values are the doubles of the floats' shortest decimal text,
// so stopValue gives the float and files read 93.015. `colours` holds one colour per class.
LutTable classStopTable(const std::vector<float>& stops, const std::vector<int32_t>& colours);

}  // namespace tintora
