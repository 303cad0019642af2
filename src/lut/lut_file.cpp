#include "lut/lut_file.h"

#include <cmath>
#include <exception>
#include <string>

#include "util/byte_order_mark.h"
#include "util/field_reader.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {

// A stop field in the invariant signed form. Whole numbers (codes, colours, most values) go as they
// always did: "Fixed" in the user's locale, read back in it, then the signed form. Any other value
// gets the fewest digits that read back to it exactly, so a saved LUT keeps its stops.
std::string stopField(double value, char separator) {
  if (std::isfinite(value) && value != std::trunc(value)) return formatShortestSignedNumber(value);
  return formatSignedNumber(textToNumber(formatFixed(value, separator), separator));
}

// A field read where a number belongs. An empty field is 0, as the runtime's input gives it; a text
// (quoted, or not a number) is refused here, before it can reach the drawing as a table item.
double numberField(const Cell& field) {
  if (field.isEmpty()) return 0;
  if (!field.isNumber()) throw RuntimeError(err::TypeMismatch);
  return field.number();
}

// Why a write failed, in words: a described failure's own, else the runtime error's description.
std::string failureReason(const std::exception& error) {
  if (dynamic_cast<const DescribedError*>(&error)) return error.what();
  return asRuntimeError(error).description();
}

}  // namespace

std::string lutFileText(int32_t noDataColor, const LutTable& table) {
  const char separator = decimalSeparator();
  std::string text = formatSignedNumber(noDataColor) + "," + std::to_string(table.size()) + "\r\n";
  text.reserve(text.size() + table.size() * 48);
  for (const LutEntry& entry : table) {
    text += stopField(entry.value, separator);
    text += ',';
    text += stopField(entry.method, separator);
    text += ',';
    text += stopField(entry.color, separator);
    text += ',';
    text += stopField(entry.upper, separator);
    text += "\r\n";
  }
  return text;
}

bool writeLutFile(const std::string& path, int32_t noDataColor, const LutTable& table) {
  try {
    replaceFile(path, lutFileText(noDataColor, table));
    return true;
  } catch (const std::exception& e) {
    // One failure, one box: the file and why it was not written.
    showMessage("Can't access: " + path + "\n" + failureReason(e));
    return false;
  }
}

void parseLut(std::string_view bytes, LutTable& table, int32_t& noDataColor) {
  FieldReader reader(skipByteOrderMark(bytes));
  noDataColor = toLong(numberField(reader.readField()));
  const int count = toInteger(numberField(reader.readField()));

  // The count is at most 32767 here, so the table never grows past what the format allows.
  table.assign(count > 0 ? static_cast<std::size_t>(count) : 0, LutEntry{0, 0, 0, 0, false});
  int row = 1;
  while (!reader.atEnd()) {
    LutEntry entry;
    entry.value = numberField(reader.readField());
    entry.method = numberField(reader.readField());
    entry.color = numberField(reader.readField());
    entry.upper = numberField(reader.readField());
    if (row > static_cast<int>(table.size())) throw RuntimeError(err::SubscriptOutOfRange);
    table[row - 1] = entry;
    // Counting on only when another stop follows lets a full table of 32767 stops load.
    if (!reader.atEnd()) row = increment16(row);
  }
}

void LoadLut(const std::string& path, LutTable& table, int32_t& noDataColor) {
  if (path.empty()) return;
  try {
    // The whole file is read at once, so no handle stays open whatever happens while reading it.
    parseLut(readWholeFile(path), table, noDataColor);
  } catch (const std::exception& e) {
    reportError("LoadLut", e);
  }
}

}  // namespace tintora
