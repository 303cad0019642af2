#include "util/xml_text.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Markup and control characters are escaped; well-formed UTF-8 passes as it is, and every byte that
// is no part of it (a Latin-1 header, a cut sequence, an overlong form, a surrogate) becomes U+FFFD,
// so no text makes the document unreadable.
TEST(XmlText, EscapesMarkupAndKeepsTheDocumentUtf8) {
  const std::string kBad = "\xEF\xBF\xBD";
  const struct {
    std::string given, written;
  } cases[] = {
      {"a<b & \"c\">d", "a&lt;b &amp; &quot;c&quot;&gt;d"},
      {"tab\there", "tab here"},
      {"D\xC3\xA9pt \xE2\x80\x93 \xF0\x9F\x97\xBA", "D\xC3\xA9pt \xE2\x80\x93 \xF0\x9F\x97\xBA"},
      {"D\xE9pt", "D" + kBad + "pt"},                             // Windows-1252 é
      {"end\xE2\x80", "end" + kBad + kBad},                        // cut short
      {"\xC0\xAF", kBad + kBad},                                   // overlong '/'
      {"\xED\xA0\x80", kBad + kBad + kBad},                        // a surrogate
      {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},             // past U+10FFFF
      {"\x80x", kBad + "x"},                                       // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(xmlEscaped(c.given), c.written) << c.given;
}

}  // namespace
}  // namespace tintora
