#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/cell_table.h"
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
  // The key as the cell the field reader gives for it.
  Cell key(int row) const;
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

// The values table of the records read, numbered from 1 by 1..2 (value, count); unsized when there
// are none. Values that arrive out of order are sorted, and a repeated value becomes one row with the
// counts added.
CellTable valuesTable(const ValuesReading& reading);

// Colours by value in one flat open-addressing table: -0 and 0 are one value, NaN is never found, and
// a value assigned twice keeps the later colour.
class ColorIndex {
 public:
  // Empties the index and makes room for `count` values.
  void reset(std::size_t count);
  void assign(double value, int32_t color);
  // The colour of the value; 0 when it was never assigned.
  int32_t find(double value) const;

 private:
  struct Slot {
    std::uint64_t key;
    int32_t color;
  };
  std::size_t slotOf(std::uint64_t key) const;
  void store(std::uint64_t key, int32_t color);

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t used_ = 0;
};

// The rewritten lut.tmp: per row the key, a comma and the colour of its value, both "Fixed", CR LF.
std::string exportText(const ExportTable& table, const ColorIndex& colors, char decimalSeparator);

}  // namespace tintora
