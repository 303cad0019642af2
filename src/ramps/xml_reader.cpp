/*
 * Turns the bytes of an XML text into a tree of elements, each with its name, attributes, children
 * and the line its start tag begins on; character data between the tags is passed over and not
 * kept. The parsing methods share one reading position: each expects it at the first character of
 * its construct and leaves it just past the last. The prolog, the root element and what trails it
 * are read in that order, with one recursive call per child element. Malformed input ends the
 * whole parse with an exception that names the line.
 */
#include "ramps/xml_reader.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "ramps/text_cursor.h"
#include "ramps/utf8.h"

namespace tintora {

// The pointer leads into this element, so it holds only while the element and its attributes stay
// unchanged. Null means absent, which differs from an attribute with an empty value.
const std::string* XmlElement::attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes)
    if (key == attributeName) return &value;
  return nullptr;
}

namespace {

class XmlParser : TextCursor {
 public:
  explicit XmlParser(std::string_view bytes) : TextCursor(bytes) {}

  XmlElement document() {
    skipMisc(true);
    if (!startsWith("<")) fail("the document has no root element");
    XmlElement root = element(1);
    // With the prolog over, a DOCTYPE here is not skipped and so fails the check below.
    skipMisc(false);
    if (!atEnd()) fail("content after the root element");
    return root;
  }

 private:
  void skipPast(std::string_view end, const char* what) {
    const std::size_t at = text_.find(end, pos_);
    // The position has not moved yet, so the line named is where the construct opens, not the end
    // of the text.
    if (at == std::string_view::npos) fail(std::string("unterminated ") + what);
    pos_ = at + end.size();
  }
  // Blanks, comments and processing instructions; before the root also the declaration and DOCTYPE.
  void skipMisc(bool prolog) {
    for (;;) {
      skipBlanks();
      if (startsWith("<!--")) {
        skipPast("-->", "comment");
      } else if (startsWith("<?")) {
        skipPast("?>", "processing instruction");
      } else if (prolog && startsWith("<!DOCTYPE")) {
        const std::size_t end = text_.find('>', pos_);
        if (end == std::string_view::npos) fail("unterminated DOCTYPE");
        // Declarations in brackets carry a '>' of their own, so the first '>' would not be the end
        // of the DOCTYPE.
        if (text_.substr(pos_, end - pos_).find('[') != std::string_view::npos)
          fail("a DOCTYPE with its own declarations is not read");
        pos_ = end + 1;
      } else {
        return;
      }
    }
  }

  std::string name() {
    const std::size_t start = pos_;
    while (!atEnd()) {
      // Unsigned, because a plain char may be negative for the bytes of a multi-byte UTF-8
      // character, which the 0x80 test lets through.
      const auto c = static_cast<unsigned char>(text_[pos_]);
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80 ||
                      (pos_ > start && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
      if (!ok) break;
      ++pos_;
    }
    if (pos_ == start) fail("a name is missing");
    return std::string(text_.substr(start, pos_ - start));
  }

  void entity(std::string& out) {
    const std::size_t end = text_.find(';', pos_);
    // Counted from the '&', so a stray one cannot pair with a ';' far down the text; "&#x10FFFF;"
    // gives 9.
    if (end == std::string_view::npos || end - pos_ > 12) fail("an unterminated entity");
    const std::string_view ref = text_.substr(pos_ + 1, end - pos_ - 1);
    if (ref == "lt")
      out += '<';
    else if (ref == "gt")
      out += '>';
    else if (ref == "amp")
      out += '&';
    else if (ref == "quot")
      out += '"';
    else if (ref == "apos")
      out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      uint32_t code = 0;
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) fail("an empty character reference");
      for (char c : digits) {
        const int d = hex ? hexDigit(c) : c >= '0' && c <= '9' ? c - '0' : -1;
        if (d < 0) fail("a bad character reference");
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        // Checked after each digit, so the next multiplication by 16 stays within 32 bits.
        if (code > 0x10FFFF) fail("a character reference out of range");
      }
      // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form.
      if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) fail("a character reference out of range");
      appendUtf8(out, code);
    } else {
      fail("an unknown entity \"&" + std::string(ref) + ";\"");
    }
    pos_ = end + 1;
  }

  std::string attributeValue() {
    if (atEnd() || (text_[pos_] != '"' && text_[pos_] != '\'')) fail("an attribute value is not quoted");
    const char quote = text_[pos_++];
    std::string value;
    // Expanded references go straight into the value and are not scanned again, so &quot; does not
    // end it.
    while (!atEnd() && text_[pos_] != quote) {
      if (text_[pos_] == '<') fail("'<' inside an attribute value");
      if (text_[pos_] == '&')
        entity(value);
      else
        value += text_[pos_++];
    }
    if (atEnd()) fail("an unterminated attribute value");
    ++pos_;
    return value;
  }

  XmlElement element(int depth) {
    // The root has depth 1, so 64 levels pass and a 65th is refused.
    if (depth > kMaxDepth) fail("elements nested too deeply");
    XmlElement e;
    e.line = lineHere();
    ++pos_;  // '<'
    e.name = name();
    // The names seen so far, so a repeated one is found in linear time however many there are.
    std::unordered_set<std::string> seen;
    for (;;) {
      const std::size_t before = pos_;
      skipBlanks();
      if (startsWith("/>")) {
        pos_ += 2;
        return e;
      }
      if (startsWith(">")) {
        ++pos_;
        break;
      }
      // Nothing skipped means two attributes touch, as in a="1"b="2"; the tag's end, tested above,
      // needs no blank.
      if (pos_ == before) fail("a blank is missing before an attribute of <" + e.name + ">");
      std::string key = name();
      skipBlanks();
      if (!startsWith("=")) fail("attribute " + key + " of <" + e.name + "> has no value");
      ++pos_;
      skipBlanks();
      if (!seen.insert(key).second) fail("attribute " + key + " of <" + e.name + "> given twice");
      e.attributes.emplace_back(std::move(key), attributeValue());
    }
    for (;;) {
      const std::size_t lt = text_.find('<', pos_);
      if (lt == std::string_view::npos) fail("<" + e.name + "> is not closed");
      pos_ = lt;
      if (startsWith("</")) {
        pos_ += 2;
        if (name() != e.name) fail("the end tag does not match <" + e.name + ">");
        skipBlanks();
        if (!startsWith(">")) fail("an unterminated end tag");
        ++pos_;
        return e;
      }
      // Comments and CDATA sections are skipped whole since they may hold '<', and are tested
      // before the bare "<!" that would match them too.
      if (startsWith("<!--"))
        skipPast("-->", "comment");
      else if (startsWith("<![CDATA["))
        skipPast("]]>", "CDATA section");
      else if (startsWith("<?"))
        skipPast("?>", "processing instruction");
      else if (startsWith("<!"))
        fail("a declaration inside an element");
      else
        e.children.push_back(element(depth + 1));
    }
  }
};

}  // namespace

XmlElement parseXml(std::string_view bytes) {
  return XmlParser(bytes).document();
}

}  // namespace tintora
