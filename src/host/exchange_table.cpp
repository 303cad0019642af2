#include "host/exchange_table.h"

#include <algorithm>

#include "util/field_reader.h"
#include "util/runtime_error.h"

namespace tintora {

void readExchangeTable(std::string_view bytes, CellTable& table, bool numbersOnly, int& rowsRead) {
  rowsRead = 0;
  const int columns = table.columnUpper() - table.columnLower() + 1;
  int row = table.rowLower();
  for (std::size_t start = 0, end = 0; start < bytes.size(); start = skipLineEnd(bytes, end)) {
    end = findLineEnd(bytes, start);
    const std::string_view line = bytes.substr(start, end - start);
    if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; })) continue;

    if (row > table.rowUpper()) throw RuntimeError(err::SubscriptOutOfRange);
    FieldReader fields(line);
    for (int c = 0; c < columns; ++c) {
      if (fields.atEnd()) {
        if (numbersOnly) throw RuntimeError(err::TypeMismatch);
        break;
      }
      Cell cell = fields.readField();
      if (numbersOnly && !cell.isNumber()) throw RuntimeError(err::TypeMismatch);
      table.at(row, table.columnLower() + c) = std::move(cell);
    }
    if (!fields.atEnd()) throw RuntimeError(err::TypeMismatch);
    rowsRead = row - table.rowLower() + 1;
    ++row;  // the table's bounds, counted in 16 bits, limit the rows; a full table must not overflow here
  }
}

CellTable firstRows(const CellTable& table, int rows) {
  if (rows < 1) rows = 1;
  CellTable out(1, rows, table.columnLower(), table.columnUpper());
  for (int r = 1; r <= rows; ++r)
    for (int c = table.columnLower(); c <= table.columnUpper(); ++c) out.at(r, c) = table.at(r, c);
  return out;
}

}  // namespace tintora
