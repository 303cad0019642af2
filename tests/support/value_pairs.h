#pragma once

#include <vector>

#include "util/cell_table.h"

namespace tintora::testing {

// The value-and-count rows (mode 2 of the LUT control) of the values given, one object each.
inline CellTable oneObjectEach(const std::vector<double>& values) {
  CellTable pairs(1, static_cast<int>(values.size()), 1, 2);
  for (int i = 1; i <= static_cast<int>(values.size()); ++i) {
    pairs.at(i, 1) = Cell(values[static_cast<std::size_t>(i - 1)]);
    pairs.at(i, 2) = Cell(1.0);
  }
  return pairs;
}

// Three clusters of three values: natural breaks split them at 6.5 and 21.
inline const std::vector<double> kThreeClusters = {1, 2, 3, 10, 11, 12, 30, 31, 32};

}  // namespace tintora::testing
