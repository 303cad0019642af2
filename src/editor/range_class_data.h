#pragma once

#include "classes/class_data.h"
#include "classes/value_histogram.h"
#include "editor/data_range.h"

namespace tintora {

// The editor's data as the classification takes them: each distinct value with its count (the
// no-data values never reached the distribution; counts of zero or less are left out).
ClassData classDataOf(const DataRange& range);
// valueHistogram(classDataOf(range)), read from the range's points without copying them.
ValueHistogram rangeHistogram(const DataRange& range);

}  // namespace tintora
