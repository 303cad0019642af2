#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/data_range.h"
#include "util/field_reader.h"
#include "util/runtime_error.h"

namespace tintora {

// The export table lut.tmp in typed columns, rows numbered from 1: each object's value as a number
// (an empty field is 0; a text is NaN, which matches no value) and its key kept as written.
class ExportTable {
 public:
  int rowLower() const { return 1; }
  int rowUpper() const { return static_cast<int>(values_.size()); }

  double value(int row) const { return values_.at(static_cast<std::size_t>(row - 1)); }
  // Appends "Fixed" of the key: a number formatted, a text as written (in double quotes when it holds
  // a comma, so the line keeps two fields), nothing for an empty field.
  void appendKey(std::string& out, int row, char decimalSeparator) const;

 private:
  friend struct ExportReading;
  struct Key {
    std::size_t offset = 0;  // into bytes_
    std::size_t length = 0;
    FieldView::Kind kind = FieldView::Kind::Empty;
  };

  std::string bytes_;  // the file, which the keys point into
  std::vector<double> values_;
  std::vector<Key> keys_;
};

// One pass over col.tmp's bytes: its lines counted as getFileLineNumber counts them, and its records
// (two number fields each) read up to the first one that fails, whose error is kept in `failure`. A
// UTF-8 byte-order mark is skipped; blank lines are passed over. Throws RuntimeError(6) when there are
// more than 32767 lines.
struct ValuesReading {
  explicit ValuesReading(std::string_view bytes);

  int lines = 0;
  std::vector<double> values, counts;
  std::optional<RuntimeError> failure;
};

// The same for lut.tmp: up to two fields a line, text allowed, a missing field left empty; a third
// field fails the line.
struct ExportReading {
  explicit ExportReading(std::string bytes);

  int lines = 0;
  ExportTable table;
  std::optional<RuntimeError> failure;
};

// Reads an exchange file once. A failure to read it, or more than 32767 lines, is reported titled
// "getFileLineNumber" (as the line count reports it) and gives nothing.
std::optional<ValuesReading> loadValuesFile(const std::string& path);
std::optional<ExportReading> loadExportFile(const std::string& path);

// The values table of the records read: ascending and distinct. Values that arrive out of order
// are sorted, and a repeated value becomes one value with the counts added (-0 and 0 are one).
// Records already in order, as the host writes them, are moved, not copied.
OrderedValues orderedValues(ValuesReading reading);

}  // namespace tintora
