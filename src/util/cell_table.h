#pragma once

#include <vector>

#include "util/cell.h"

namespace tintora {

// A two-dimensional table of cells with the bounds it was sized to (the values and export tables are
// numbered from 1). An index outside the bounds is the runtime's error 9.
class CellTable {
 public:
  CellTable() = default;
  // Throws RuntimeError(9) when an upper bound is below its lower bound.
  CellTable(int rowLower, int rowUpper, int columnLower, int columnUpper);

  int rowLower() const { return rowLower_; }
  int rowUpper() const { return rowUpper_; }
  int columnLower() const { return columnLower_; }
  int columnUpper() const { return columnUpper_; }
  bool isSized() const { return sized_; }

  Cell& at(int row, int column);
  const Cell& at(int row, int column) const;

 private:
  std::size_t offset(int row, int column) const;

  int rowLower_ = 0, rowUpper_ = -1, columnLower_ = 0, columnUpper_ = -1;
  bool sized_ = false;
  std::vector<Cell> cells_;
};

}  // namespace tintora
