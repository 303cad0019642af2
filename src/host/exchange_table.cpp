#include "host/exchange_table.h"

#include <algorithm>
#include <bit>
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

std::uint64_t keyBits(double value) {
  return std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
}

// A NaN's bits: never the bits of a stored key.
constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};

}  // namespace

Cell ExportTable::key(int row) const {
  const Key& k = keys_.at(static_cast<std::size_t>(row - 1));
  const std::string_view text(bytes_.data() + k.offset, k.length);
  double number = 0;
  switch (k.kind) {
    case FieldView::Kind::Empty: return Cell();
    case FieldView::Kind::Number: parseInvariantNumber(text, number); return Cell(number);
    case FieldView::Kind::Text: break;
  }
  return Cell(std::string(text));
}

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

CellTable valuesTable(const ValuesReading& reading) {
  const std::size_t n = reading.values.size();
  if (n == 0) return CellTable();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto& v = reading.values;
  bool ascending = true;
  for (std::size_t i = 1; i < n && ascending; ++i) ascending = v[i - 1] < v[i];
  if (!ascending)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });

  std::vector<std::pair<double, double>> rows;
  rows.reserve(n);
  for (std::size_t i : order) {
    if (!rows.empty() && rows.back().first == v[i])
      rows.back().second += reading.counts[i];
    else
      rows.emplace_back(v[i], reading.counts[i]);
  }
  CellTable table(1, static_cast<int>(rows.size()), 1, 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    table.at(static_cast<int>(i) + 1, 1) = Cell(rows[i].first);
    table.at(static_cast<int>(i) + 1, 2) = Cell(rows[i].second);
  }
  return table;
}

void ColorIndex::reset(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;  // at most half full: probes stay short
  slots_.assign(size, Slot{kEmptyKey, 0});
  mask_ = size - 1;
  shift_ = 64 - std::countr_zero(size);
  used_ = 0;
}

std::size_t ColorIndex::slotOf(std::uint64_t key) const {
  // MurmurHash3's finaliser, then the high bits by a Fibonacci multiply: values a quarter apart
  // differ only in a few mantissa bits, and must still land far apart.
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  key *= 0xc4ceb9fe1a85ec53ULL;
  key ^= key >> 33;
  return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_);
}

void ColorIndex::assign(double value, int32_t color) {
  if (std::isnan(value)) return;
  if ((used_ + 1) * 2 > slots_.size()) {  // more values than reset made room for
    const std::vector<Slot> old = std::move(slots_);
    reset((used_ + 1) * 2);
    for (const Slot& slot : old)
      if (slot.key != kEmptyKey) store(slot.key, slot.color);
  }
  store(keyBits(value), color);
}

void ColorIndex::store(std::uint64_t key, int32_t color) {
  for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
    if (slots_[i].key == key) {
      slots_[i].color = color;
      return;
    }
    if (slots_[i].key == kEmptyKey) {
      slots_[i] = Slot{key, color};
      ++used_;
      return;
    }
  }
}

int32_t ColorIndex::find(double value) const {
  if (slots_.empty() || std::isnan(value)) return 0;
  const std::uint64_t key = keyBits(value);
  for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
    if (slots_[i].key == key) return slots_[i].color;
    if (slots_[i].key == kEmptyKey) return 0;
  }
}

std::string exportText(const ExportTable& table, const ColorIndex& colors, char decimalSeparator) {
  std::string text;
  text.reserve(static_cast<std::size_t>(table.rowUpper()) * 28);
  for (int i = table.rowLower(); i <= table.rowUpper(); ++i) {
    table.appendKey(text, i, decimalSeparator);
    text += ',';
    appendFixed(text, colors.find(table.value(i)), decimalSeparator);
    text += "\r\n";
  }
  return text;
}

}  // namespace tintora
