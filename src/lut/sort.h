#pragma once

#include <cstdint>
#include <vector>

namespace tintora {

// The value sort: ascending, in place, not stable, on the entries lo..hi of a list (indices into the
// vector, 32-bit signed). Nothing outside lo..hi is touched; lo >= hi changes nothing.
//
// SortRange partitions around the middle entry and recurses into the smaller part only, so its depth
// stays logarithmic. Inputs that defeat the middle pivot (organ-pipe, for one) would make it quadratic,
// so a range that partitions deeper than about 2 log2 of its size goes on with medians of entries as
// pivots, and one that defeats those too is finished by an in-place heap sort.
void SortRange(std::vector<double>& values, int32_t lo, int32_t hi);

// The insertion step: keeps the order of equal entries.
void InsertionSortRange(std::vector<double>& values, int32_t lo, int32_t hi);

// Partitions around the middle entry and returns the pivot's final index; entries equal to the pivot
// may end on either side. Needs lo < hi.
int32_t PartitionRange(std::vector<double>& values, int32_t lo, int32_t hi);

}  // namespace tintora
