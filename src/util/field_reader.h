#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/cell.h"

namespace tintora {

// A field as read, before it becomes a cell: its kind, its text as written (without the quotes and the
// blanks around it) and, for a number, its value.
struct FieldView {
  enum class Kind : unsigned char { Empty, Number, Text };
  Kind kind = Kind::Empty;
  bool quoted = false;
  std::string_view text;
  double number = 0;
};

// The runtime's delimited-field input over a whole file's bytes. A field ends at a comma or a line
// end (CR, LF or CR LF); blanks around it are skipped; a field in double quotes is text; a field that
// is wholly a number with a point as separator is a number, anything else is text; an empty field is
// nothing. Reading past the end throws RuntimeError(62).
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // True once every byte has been consumed (the end of file test).
  bool atEnd() const { return pos_ >= bytes_.size(); }
  Cell readField();
  // The same field without building a cell; the text points into the bytes given.
  FieldView readFieldView();
  std::size_t position() const { return pos_; }

 private:
  void skipBlanks();
  void endField();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The position of the next CR or LF at or after `from`, or the size of the bytes when there is none.
std::size_t findLineEnd(std::string_view bytes, std::size_t from);
// The position just past the line end at `at`: CR LF counts as one line end, CR or LF alone too.
std::size_t skipLineEnd(std::string_view bytes, std::size_t at);

}  // namespace tintora
