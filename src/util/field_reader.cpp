#include "util/field_reader.h"

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}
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

FieldView FieldReader::readFieldView() {
  if (atEnd()) throw RuntimeError(err::InputPastEndOfFile);
  FieldView field;
  skipBlanks();
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    const std::size_t start = ++pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '"') ++pos_;
    field.kind = FieldView::Kind::Text;
    field.quoted = true;
    field.text = bytes_.substr(start, pos_ - start);
    if (pos_ < bytes_.size()) ++pos_;  // the closing quote
    // What follows a quoted field up to its delimiter is passed over.
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
    endField();
    return field;
  }
  const std::size_t start = pos_;
  // A plain decimal that runs up to its delimiter (the values files' every field) is read in the one
  // pass, as parseInvariantNumber would read its text.
  if (const std::size_t length = readShortDecimal(bytes_.substr(start), field.number)) {
    const std::size_t end = start + length;
    if (end == bytes_.size() || bytes_[end] == ',' || isLineEnd(bytes_[end])) {
      field.kind = FieldView::Kind::Number;
      field.text = bytes_.substr(start, length);
      pos_ = end;
      endField();
      return field;
    }
    field.number = 0;
  }
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
  std::size_t end = pos_;
  while (end > start && isBlank(bytes_[end - 1])) --end;
  field.text = bytes_.substr(start, end - start);
  endField();
  if (field.text.empty()) return field;
  field.kind = parseInvariantNumber(field.text, field.number) ? FieldView::Kind::Number : FieldView::Kind::Text;
  return field;
}

Cell FieldReader::readField() {
  const FieldView field = readFieldView();
  switch (field.kind) {
    case FieldView::Kind::Empty: return Cell();
    case FieldView::Kind::Number: return Cell(field.number);
    case FieldView::Kind::Text: break;
  }
  return Cell(std::string(field.text));
}

std::size_t findLineEnd(std::string_view bytes, std::size_t from) {
  // A plain loop: find_first_of with a two-character set searches the set once per byte.
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  while (from < size && data[from] != '\r' && data[from] != '\n') ++from;
  return from;
}

std::size_t skipLineEnd(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return at;
  if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') return at + 2;
  return at + 1;
}

}  // namespace tintora
