#pragma once

#include "classes/class_data.h"
#include "editor/data_range.h"

namespace tintora {

// The editor's data as the classification takes them: each distinct value with its count (the
// no-data values never reached the distribution; counts of zero or less are left out).
ClassData classDataOf(const DataRange& range);

}  // namespace tintora
