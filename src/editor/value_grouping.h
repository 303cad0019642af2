#pragma once

#include <cstdint>
#include <vector>

#include "util/cell_table.h"

namespace tintora {

// A distinct data value with the number of times it occurs.
struct ValueCount {
  float value;
  float count;
};

// The groupings of the editor's initialisers, in ascending order of value, with the largest count.
struct ValueGroups {
  std::vector<ValueCount> groups;
  float maxCount = 0;
};

// A plain list, one value per map object: sorted in place (the caller's list changes), each value
// rounded to a 32-bit integer (halves to even; one that does not fit throws RuntimeError 6), the
// no-data value left out and equal neighbours counted as one. maxCount starts from `noCount`.
ValueGroups groupStraightValues(std::vector<double>& values, int32_t noDataValue, float noCount);

// A grid of cells, the second index outer: values that print alike (seven digits) count as one and
// cells that do not convert are passed over; maxCount starts at 1. A no-data value at either end
// gives way to its neighbour (which then appears twice); a lone no-data value leaves nothing.
ValueGroups groupGridValues(const CellTable& grid, int32_t noDataValue, char decimalSeparator);

}  // namespace tintora
