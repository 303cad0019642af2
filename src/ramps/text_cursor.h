#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "ramps/ramp.h"
#include "ramps/ramp_text.h"

namespace tintora {

// A reading position in a ramp file's text, as the JSON and XML readers step through it: a failure
// names the line it happened on. The text is the file's bytes after a byte-order mark.
class TextCursor {
 protected:
  // Deeper nesting than this is refused, so a hostile file cannot exhaust the stack.
  static constexpr int kMaxDepth = 64;

  explicit TextCursor(std::string_view bytes) : text_(rampFileText(bytes)) {}

  [[noreturn]] void fail(const std::string& why) {
    throw RampReadError("line " + std::to_string(lineHere()) + ": " + why);
  }
  // Counted on from the last call, so the lines of a large file are counted once.
  std::size_t lineHere() {
    const std::size_t to = std::min(pos_, text_.size());
    if (to < countedTo_) countedTo_ = 0, line_ = 1;
    for (; countedTo_ < to; ++countedTo_)
      if (text_[countedTo_] == '\n') ++line_;
    return line_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool startsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void skipBlanks() {
    while (!atEnd() && blank(text_[pos_])) ++pos_;
  }
  // The digit's value, or -1 for a character that is no hexadecimal digit.
  static int hexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  }

  std::string_view text_;
  std::size_t pos_ = 0;

 private:
  std::size_t countedTo_ = 0;
  std::size_t line_ = 1;
};

}  // namespace tintora
