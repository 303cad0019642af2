#pragma once

#include <string_view>

#include "util/cell_table.h"

namespace tintora {

// Reads the records of an exchange file (col.tmp, lut.tmp) into rows rowLower.. of a table sized for
// them, one record of `table`'s column count per line. Blank lines are passed over. With
// `numbersOnly`, a field that is not a number (quoted, text, missing) ends the reading with
// RuntimeError(13); a line with more fields than the table's columns does too, and one with fewer
// without `numbersOnly` leaves the missing cells empty. More records than rows is RuntimeError(9).
// rowsRead counts the records read; on a throw, the rows read before stay in the table.
void readExchangeTable(std::string_view bytes, CellTable& table, bool numbersOnly, int& rowsRead);

// A copy of the first `rows` rows (at least one) of a table numbered from 1.
CellTable firstRows(const CellTable& table, int rows);

}  // namespace tintora
