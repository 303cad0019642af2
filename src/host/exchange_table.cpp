#include "host/exchange_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "util/byte_order_mark.h"
#include "util/misc_files.h"
#include "util/numbers.h"

namespace tintora {

namespace {

bool isBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The line loop both readers share: counts every line as getFileLineNumber does (blank ones too) and
// hands each non-blank one to `record` until one fails; after a failure it only counts.
template <class Record>
int readLines(std::string_view bytes, std::optional<RuntimeError>& failure, Record&& record) {
  std::size_t mark = 0;
  try {
    mark = bytes.size() - skipByteOrderMark(bytes).size();
  } catch (const RuntimeError& e) {
    failure = e;
  }
  const std::string_view text = bytes.substr(mark);
  int lines = 0;
  for (std::size_t start = 0, end = 0; start < text.size(); start = skipLineEnd(text, end)) {
    end = findLineEnd(text, start);
    lines = increment16(lines);
    if (failure) continue;
    const std::string_view line = text.substr(start, end - start);
    if (isBlankLine(line)) continue;
    try {
      record(line);
    } catch (const RuntimeError& e) {
      failure = e;
    }
  }
  return lines;
}

// Whole numbers of at most 15 digits, written plainly, are formatted from their text: the digits
// without leading zeros are what "Fixed" gives for them.
bool appendPlainWholeNumber(std::string& out, std::string_view text, char decimalSeparator) {
  if (text.empty() || text.size() > 15) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  out.append(text.substr(first));
  out.push_back(decimalSeparator);
  out += "00";
  return true;
}

}  // namespace

void ExportTable::appendKey(std::string& out, int row, char decimalSeparator) const {
  const Key& k = keys_[static_cast<std::size_t>(row - 1)];
  const std::string_view text(bytes_.data() + k.offset, k.length);
  if (k.kind == FieldView::Kind::Number) {
    if (appendPlainWholeNumber(out, text, decimalSeparator)) return;
    double number = 0;
    parseInvariantNumber(text, number);
    appendFixed(out, number, decimalSeparator);
  } else if (k.kind == FieldView::Kind::Text) {
    // A comma inside the key would split the host's line into three fields.
    const bool quote = text.find(',') != std::string_view::npos;
    if (quote) out += '"';
    out.append(text);
    if (quote) out += '"';
  }
}

ValuesReading::ValuesReading(std::string_view bytes) {
  // No record is shorter than "0,0" and its line end: room for all of them avoids regrowing.
  values.reserve(bytes.size() / 4 + 1);
  counts.reserve(bytes.size() / 4 + 1);
  lines = readLines(bytes, failure, [this](std::string_view line) {
    FieldReader fields(line);
    double record[2];
    for (double& field : record) {
      if (fields.atEnd()) throw RuntimeError(err::TypeMismatch);
      const FieldView f = fields.readFieldView();
      if (f.kind != FieldView::Kind::Number) throw RuntimeError(err::TypeMismatch);
      field = f.number;
    }
    if (!fields.atEnd()) throw RuntimeError(err::TypeMismatch);
    values.push_back(record[0]);
    counts.push_back(record[1]);
  });
}

ExportReading::ExportReading(std::string bytes) {
  table.bytes_ = std::move(bytes);
  const char* base = table.bytes_.data();
  // Every line is a row at most: room for all of them avoids regrowing.
  const std::size_t roughRows = table.bytes_.size() / 8 + 1;
  table.values_.reserve(roughRows);
  table.keys_.reserve(roughRows);
  lines = readLines(table.bytes_, failure, [&](std::string_view line) {
    FieldReader fields(line);
    double value = 0;
    ExportTable::Key key;
    if (!fields.atEnd()) {
      const FieldView f = fields.readFieldView();
      if (f.kind == FieldView::Kind::Number) value = f.number;
      if (f.kind == FieldView::Kind::Text) value = std::nan("");
    }
    if (!fields.atEnd()) {
      const FieldView f = fields.readFieldView();
      key = {static_cast<std::size_t>(f.text.data() - base), f.text.size(), f.kind};
    }
    if (!fields.atEnd()) throw RuntimeError(err::TypeMismatch);
    table.values_.push_back(value);
    table.keys_.push_back(key);
  });
}

std::optional<ValuesReading> loadValuesFile(const std::string& path) {
  try {
    return ValuesReading(readWholeFile(path));
  } catch (const std::exception& e) {
    reportError("getFileLineNumber", e);
    return std::nullopt;
  }
}

std::optional<ExportReading> loadExportFile(const std::string& path) {
  try {
    return ExportReading(readWholeFile(path));
  } catch (const std::exception& e) {
    reportError("getFileLineNumber", e);
    return std::nullopt;
  }
}

OrderedValues orderedValues(ValuesReading reading) {
  const std::size_t n = reading.values.size();
  const auto& v = reading.values;
  bool ascending = true;
  for (std::size_t i = 1; i < n && ascending; ++i) ascending = v[i - 1] < v[i];
  if (ascending) return {std::move(reading.values), std::move(reading.counts)};  // as the host writes it

  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  OrderedValues out;
  out.values.reserve(n);
  out.counts.reserve(n);
  for (std::size_t i : order) {
    if (!out.values.empty() && out.values.back() == v[i]) {
      out.counts.back() += reading.counts[i];
    } else {
      out.values.push_back(v[i]);
      out.counts.push_back(reading.counts[i]);
    }
  }
  return out;
}

}  // namespace tintora
