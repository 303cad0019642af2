#pragma once

#include <functional>
#include <memory>

#include "classes/natural_breaks.h"

class QObject;

namespace tintora {

// Extends `table` to `most` classes on a thread of the global pool, so the window stays live, and
// hands it to `done` through the event loop, unless `receiver` is gone by then. `done` is given no
// table when the work ran out of memory. A call dropped unrun (the program ending) still frees it.
void extendBreaksAway(std::unique_ptr<NaturalBreaksTable> table, int most, QObject* receiver,
                      std::function<void(std::unique_ptr<NaturalBreaksTable>)> done);

}  // namespace tintora
