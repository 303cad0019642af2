#pragma once

#include <cstdint>
#include <vector>

#include "lut/lut_table.h"

namespace tintora {

// The colour of a value against a table, its spans and the no-data colour, by the linear walk from
// the first entry, written as plainly as the rules read. The evaluator must give exactly its colours.
// Any failure (an entry that does not convert, a missing span) gives the no-data colour.
int32_t interpolateByWalk(const LutTable& table, const std::vector<float>& spans, int32_t noDataColor, float value);

}  // namespace tintora
