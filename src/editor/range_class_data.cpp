#include "editor/range_class_data.h"

#include "util/numbers.h"

namespace tintora {

ClassData classDataOf(const DataRange& range) {
  std::vector<ClassValue> pairs;
  pairs.reserve(range.distribution().size());
  for (const DataRange::Point& p : range.distribution()) pairs.push_back({shortestDecimalOf(p.value), p.count});
  return ClassData(std::move(pairs));
}

}  // namespace tintora
