#include "host/exchange_table.h"

#include "util/field_reader.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

void readExchangeTable(std::string_view bytes, CellTable& table, bool numbersOnly, int& rowsRead) {
  rowsRead = 0;
  const int columns = table.columnUpper() - table.columnLower() + 1;
  int row = table.rowLower();
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end;
    if (start < bytes.size()) {
      const bool carriageReturn = bytes[start] == '\r';
      ++start;
      if (carriageReturn && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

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
    row = increment16(row);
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
