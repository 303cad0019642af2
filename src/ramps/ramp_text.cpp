/*
 * Takes ramp files apart for the text formats: bytes into lines, lines into fields, fields into
 * numbers, channels or named colours. The splitting functions return views into the caller's bytes
 * and copy nothing, so those bytes must stay alive. Parsers report failure by returning false, and
 * two helpers word the error messages; only UTF-16 input throws from here.
 */
#include "ramps/ramp_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "lut/color_eval.h"
#include "ramps/ramp.h"
#include "util/byte_order_mark.h"
#include "util/numbers.h"

namespace tintora {

std::string_view rampFileText(std::string_view bytes) {
  bytes = withoutUtf8Mark(bytes);
  const bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  // ASCII text in UTF-16 has a zero byte beside each letter: "a" is 61 00 or 00 61 in hex, so
  // exactly one of the first two bytes is zero and the other is below 80 hex.
  const bool unmarked = bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0') &&
                        static_cast<unsigned char>(bytes[0] | bytes[1]) < 0x80;
  if (marked || unmarked) throw RampReadError("the file is UTF-16 text; save it as UTF-8 text");
  return bytes;
}

std::vector<TextLine> splitLines(std::string_view bytes) {
  bytes = rampFileText(bytes);
  std::vector<TextLine> lines;
  std::size_t pos = 0, number = 1;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back({number++, bytes.substr(pos, end - pos)});
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') {
      ++pos;
      if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    } else if (pos < bytes.size()) {
      ++pos;
    }
  }
  return lines;
}

// Empty fields are never returned: "1,,2" gives two fields, so a missing value moves the later
// ones forward.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < text.size()) {
    pos = text.find_first_not_of(separators, pos);
    if (pos == std::string_view::npos) break;
    std::size_t end = text.find_first_of(separators, pos);
    if (end == std::string_view::npos) end = text.size();
    fields.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string rampNumber(double value) {
  if (value == 0) return "0";  // no "-0"
  char buffer[32];
  // to_chars ignores the locale, and the shortest form of a double takes at most 24 characters, so
  // the buffer cannot run out.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool readNumber(std::string_view field, double& out) {
  if (field.empty() || field.size() > kLongestNumber) return false;
  // from_chars does not accept a leading plus.
  if (field.front() == '+') field.remove_prefix(1);
  const char* end = field.data() + field.size();
  double value = 0;
  const auto result = std::from_chars(field.data(), end, value);
  // from_chars also accepts "inf" and "nan", hence the finite test; a ptr short of the end means
  // trailing text, as in "12m". `out` is set only on success.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string notANumberText(std::string_view field, const char* what) {
  const std::string quoted = "\"" + std::string(field.substr(0, 30)) + (field.size() > 30 ? "...\"" : "\"");
  // Length is given as the reason only for a field made up of number characters; a long word is
  // simply not a number.
  const bool numeric = !field.empty() && field.find_first_not_of("+-.0123456789eE") == std::string_view::npos;
  if (numeric && field.size() > kLongestNumber)
    return "the number " + quoted + " is too long (" + std::to_string(field.size()) + " characters, at most " +
           std::to_string(kLongestNumber) + ")";
  return quoted + " is not " + what;
}

bool channelOf(double value, int& channel) {
  // These bounds are what rounds into 0 to 255: -0.5 goes to the even 0, while 255.5 would go to
  // 256. A NaN fails the comparison and is refused.
  if (!(value >= -0.5 && value < 255.5)) return false;
  channel = static_cast<int>(roundHalfEven(value));
  return true;
}

namespace {

struct NamedColour {
  const char* name;
  int red, green, blue;
};

constexpr NamedColour kGmtNames[] = {
#include "ramps/gmt_colour_names.inc"
};

// gdaldem's own names, as gdaldem colours them (the ramp peer suite checks each against it).
constexpr NamedColour kGdalNames[] = {
    {"white", 255, 255, 255}, {"black", 0, 0, 0},      {"red", 255, 0, 0},       {"green", 0, 255, 0},
    {"blue", 0, 0, 255},      {"yellow", 255, 255, 0}, {"magenta", 255, 0, 255}, {"cyan", 0, 255, 255},
    {"aqua", 0, 191, 191},    {"grey", 191, 191, 191}, {"gray", 191, 191, 191},  {"orange", 255, 127, 0},
    {"brown", 191, 127, 63},  {"purple", 127, 0, 255}, {"violet", 127, 0, 255},  {"indigo", 0, 127, 255},
};

// One search serves both tables, whatever their length; a name not found leaves `color` as it was.
template <std::size_t N>
bool lookUp(const NamedColour (&names)[N], std::string_view name, int32_t& color) {
  for (const NamedColour& c : names) {
    if (equalsIgnoringCase(name, c.name)) {
      color = composeColor(c.red, c.green, c.blue);
      return true;
    }
  }
  return false;
}

}  // namespace

bool gmtColourByName(std::string_view name, int32_t& color) {
  return lookUp(kGmtNames, name, color);
}

bool gdalColourByName(std::string_view name, int32_t& color) {
  return lookUp(kGdalNames, name, color);
}

std::string lineContext(const TextLine& line) {
  constexpr std::size_t kShown = 60;
  std::string text(line.text.substr(0, kShown));
  // Tabs and other control characters become spaces so that they cannot break up the message. The
  // cast keeps UTF-8 bytes above 127, negative where char is signed, from being replaced too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  if (line.text.size() > kShown) text += "...";
  return "line " + std::to_string(line.number) + " (\"" + text + "\")";
}

}  // namespace tintora
