#pragma once

#include <cstdint>
#include <vector>

#include "editor/data_range.h"
#include "util/cell_table.h"

namespace tintora {

class LutEditor;

// The LUT control's value modes for a host that holds its values in cells rather than the values
// file's typed columns: each converts or groups the values, then hands them to the editor, which
// draws them and sends its table to the owner.

// Rows of value (column 1) and count (column 2), ascending (mode 2). Cells that do not convert throw
// RuntimeError before anything changes; the second argument is not read.
void InitFromOrderedArray(LutEditor& editor, const CellTable& pairs, int32_t ignored);
// A plain list, one value per object (mode 1), grouped by groupStraightValues; the list is sorted in
// place.
void InitFromStraightArray(LutEditor& editor, std::vector<double>& values, int32_t noDataValue);
// A grid of values (mode 0), grouped by groupGridValues.
void InitFromStdArray(LutEditor& editor, const CellTable& grid, int32_t noDataValue);

// A plain list, one value per map object: sorted in place (the caller's list changes), each value
// rounded to a 32-bit integer (halves to even; one that does not fit throws RuntimeError 6), the
// no-data value left out and equal neighbours counted as one. maxCount starts from `noCount`.
ValueGroups groupStraightValues(std::vector<double>& values, int32_t noDataValue, float noCount);

// A grid of cells, the second index outer: values that print alike (seven digits) count as one and
// cells that do not convert are passed over; maxCount starts at 1. A no-data value at either end
// gives way to its neighbour (which then appears twice); a lone no-data value leaves nothing.
ValueGroups groupGridValues(const CellTable& grid, int32_t noDataValue, char decimalSeparator);

}  // namespace tintora
