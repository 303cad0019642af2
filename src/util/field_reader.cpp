#include "util/field_reader.h"

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void FieldReader::skipBlanks() {
  while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
}

// Consumes what ends a field: blanks, then one comma or one line end (CR LF counts as one).
void FieldReader::endField() {
  skipBlanks();
  if (pos_ >= bytes_.size()) return;
  const char c = bytes_[pos_];
  if (c == ',') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (c == '\n') {
    ++pos_;
  }
}

Cell FieldReader::readField() {
  if (atEnd()) throw RuntimeError(err::InputPastEndOfFile);
  skipBlanks();
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    const std::size_t start = ++pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '"') ++pos_;
    std::string text(bytes_.substr(start, pos_ - start));
    if (pos_ < bytes_.size()) ++pos_;  // the closing quote
    // What follows a quoted field up to its delimiter is passed over.
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
    endField();
    return Cell(std::move(text));
  }
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
  std::size_t end = pos_;
  while (end > start && isBlank(bytes_[end - 1])) --end;
  std::string text(bytes_.substr(start, end - start));
  endField();
  if (text.empty()) return Cell();
  double number = 0;
  if (parseInvariantNumber(text, number)) return Cell(number);
  return Cell(std::move(text));
}

}  // namespace tintora
