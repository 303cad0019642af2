/*
 * Keeps a table with inclusive bounds in one vector, row after row; both forms of at() go through
 * the check in offset().
 */
#include "util/cell_table.h"

#include "util/runtime_error.h"

namespace tintora {

CellTable::CellTable(int rowLower, int rowUpper, int columnLower, int columnUpper)
    : rowLower_(rowLower), rowUpper_(rowUpper), columnLower_(columnLower), columnUpper_(columnUpper) {
  if (rowUpper < rowLower || columnUpper < columnLower) throw RuntimeError(err::SubscriptOutOfRange);
  sized_ = true;
  cells_.resize(static_cast<std::size_t>(rowUpper - rowLower + 1) * (columnUpper - columnLower + 1));
}

std::size_t CellTable::offset(int row, int column) const {
  // A default-constructed table is not sized, so any index throws.
  if (!sized_ || row < rowLower_ || row > rowUpper_ || column < columnLower_ || column > columnUpper_)
    throw RuntimeError(err::SubscriptOutOfRange);
  // With rows 1 to 3 and columns 1 to 4, cell (2, 3) is at 1 * 4 + 2 = 6.
  return static_cast<std::size_t>(row - rowLower_) * (columnUpper_ - columnLower_ + 1) + (column - columnLower_);
}

Cell& CellTable::at(int row, int column) { return cells_[offset(row, column)]; }
const Cell& CellTable::at(int row, int column) const { return cells_[offset(row, column)]; }

}  // namespace tintora
