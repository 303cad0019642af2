#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/cell.h"

namespace tintora {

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
  std::size_t position() const { return pos_; }

 private:
  void skipBlanks();
  void endField();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace tintora
