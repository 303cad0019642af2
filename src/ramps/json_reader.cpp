/*
 * Parses JSON text into a tree of JsonValue by recursive descent. One cursor moves forward through
 * the text: value looks at the next character, picks the method for that kind of value, and
 * objects and arrays call value again one level deeper. Each method starts on the first character
 * of its piece and leaves the cursor just past the last. The first fault throws, so no partial
 * tree is returned.
 */
#include "ramps/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ramps/text_cursor.h"
#include "ramps/utf8.h"

namespace tintora {

// Runs to the end instead of stopping at the first match, so in {"a":1,"a":2} the name a gives 2.
// The pointer leads into this value's own list and holds only while that list is unchanged.
const JsonValue* JsonValue::member(std::string_view name) const {
  const JsonValue* found = nullptr;
  for (std::size_t k = 0; k < memberNames.size() && k < memberValues.size(); ++k)
    if (memberNames[k] == name) found = &memberValues[k];
  return found;
}

namespace {

class JsonParser : TextCursor {
 public:
  explicit JsonParser(std::string_view bytes) : TextCursor(bytes) {}

  // Blanks after the value are allowed, but a second value or a stray character is refused.
  JsonValue document() {
    JsonValue v = value(1);
    skipBlanks();
    if (!atEnd()) fail("content after the value");
    return v;
  }

 private:
  // The substr is cut short at the end of the text, so an unfinished "tru" fails the comparison. A
  // letter straight after the word is left to the caller, which expects a separator or the end.
  void expectWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) fail("an unknown word");
    pos_ += word.size();
  }

  JsonValue value(int depth) {
    // Checked before anything is read, as it bounds the recursion and so the stack that a deeply
    // nested text can use.
    if (depth > kMaxDepth) fail("values nested too deeply");
    skipBlanks();
    JsonValue v;
    // Taken after the blanks are skipped, so it is the line of the value itself and not of the
    // separator before it.
    v.line = lineHere();
    const char c = peek();
    if (c == '{') {
      v.kind = JsonValue::Kind::Object;
      members(v, depth);
    } else if (c == '[') {
      v.kind = JsonValue::Kind::Array;
      items(v, depth);
    } else if (c == '"') {
      v.kind = JsonValue::Kind::String;
      v.string = string();
    } else if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::Boolean;
      v.boolean = c == 't';
      expectWord(v.boolean ? "true" : "false");
    } else if (c == 'n') {
      expectWord("null");
    } else {
      // A stray letter ends up here too and is reported by number as a missing value.
      v.kind = JsonValue::Kind::Number;
      v.number = number();
    }
    return v;
  }

  // An object's members, from its '{' to its '}'.
  void members(JsonValue& v, int depth) {
    ++pos_;
    skipBlanks();
    if (peek() == '}') {
      ++pos_;
      return;
    }
    // After a comma the loop demands a name again, so the closing brace in {"a":1,} is an error.
    for (;;) {
      skipBlanks();
      if (peek() != '"') fail("an object member has no name");
      std::string key = string();
      skipBlanks();
      if (peek() != ':') fail("':' is missing after \"" + key.substr(0, 30) + "\"");
      ++pos_;
      v.memberNames.push_back(std::move(key));
      v.memberValues.push_back(value(depth + 1));
      skipBlanks();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() != '}') fail("',' or '}' is missing in an object");
      ++pos_;
      return;
    }
  }

  // An array's items, from its '[' to its ']'.
  void items(JsonValue& v, int depth) {
    ++pos_;
    skipBlanks();
    if (peek() == ']') {
      ++pos_;
      return;
    }
    // A comma must be followed by a value: in [1,] the ']' reaches number, which refuses it.
    for (;;) {
      v.items.push_back(value(depth + 1));
      skipBlanks();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() != ']') fail("',' or ']' is missing in an array");
      ++pos_;
      return;
    }
  }

  // Walks the JSON grammar first and converts afterwards, because from_chars also accepts forms
  // such as "inf" and "nan" that JSON does not have. A leading 0 is taken alone, so in "01" the 1
  // is left over and the caller refuses it. A number too large for a double, such as 1e999, fails.
  double number() {
    const std::size_t start = pos_;
    auto digits = [this] {
      const std::size_t from = pos_;
      while (peek() >= '0' && peek() <= '9') ++pos_;
      return pos_ > from;
    };
    if (peek() == '-') ++pos_;
    if (peek() == '0')
      ++pos_;
    else if (!digits())
      fail("a value is missing");
    if (peek() == '.') {
      ++pos_;
      if (!digits()) fail("a number has no digits after its point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!digits()) fail("a number has no exponent digits");
    }
    double out = 0;
    const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, out);
    if (result.ec != std::errc() || !std::isfinite(out)) fail("a number out of range");
    return out;
  }

  unsigned hex4() {
    // The length is checked up front, so the four reads below stay inside the text.
    if (pos_ + 4 > text_.size()) fail("a short \\u escape");
    unsigned code = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = hexDigit(text_[pos_++]);
      if (d < 0) fail("a bad \\u escape");
      code = code * 16 + static_cast<unsigned>(d);
    }
    return code;
  }

  std::string string() {
    ++pos_;  // '"'
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) fail("an unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return out;
      // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they
      // would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) fail("a control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) fail("an unterminated string");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          // Characters above FFFF come as two escapes, a high surrogate and then a low one, each
          // carrying ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. Half a pair
          // has no UTF-8 form and is refused.
          uint32_t code = hex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") fail("a lone surrogate");
            pos_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("a lone surrogate");
          }
          appendUtf8(out, code);
          break;
        }
        default: fail("an unknown escape in a string");
      }
    }
  }
};

}  // namespace

JsonValue parseJson(std::string_view bytes) {
  return JsonParser(bytes).document();
}

}  // namespace tintora
