#pragma once

#include "classes/natural_breaks.h"

namespace tintora::testing {

// The natural breaks by the plain O(k m^2) programme, as the textbook writes it: the reference the
// fast search is checked and timed against. The same costs (long double sums about the median) and
// the same tie rule (the earliest split), so both give the same partition.
NaturalBreaks plainNaturalBreaks(const ClassData& data, int k);

}  // namespace tintora::testing
