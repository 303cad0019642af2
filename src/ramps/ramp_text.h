#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// Helpers the text formats share.

struct TextLine {
  std::size_t number;  // from 1
  std::string_view text;
};

// A ramp file's bytes as 8-bit text: without a UTF-8 byte-order mark at the start. UTF-16 text (its
// byte-order mark either way round, or without one an ASCII first character with a zero byte beside
// it) throws RampReadError saying so, since read byte by byte it fails in puzzling places.
std::string_view rampFileText(std::string_view bytes);

// The lines of a file, CR LF, LF or CR ended, after rampFileText.
std::vector<TextLine> splitLines(std::string_view bytes);

// The fields of a line split at any of the separator characters; runs of separators count as one.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators);

std::string_view trimmed(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A number as the foreign formats write it: the shortest text that reads back as the same double.
std::string rampNumber(double value);

// A whole field as a finite number, point as the decimal separator; a field longer than
// kLongestNumber characters is none.
inline constexpr std::size_t kLongestNumber = 64;
bool readNumber(std::string_view field, double& out);
// Why a field that readNumber refused is not `what` ("a position"), quoting at most 30 characters of it.
std::string notANumberText(std::string_view field, const char* what);

// A channel 0..255 from a number, rounded to nearest; false when out of range.
bool channelOf(double value, int& channel);

// Each program's own colour names, case ignored; false for a name it does not know. GMT knows X11's
// (with grayN/greyN and the numbered variants, as its own table has them); gdaldem color-relief
// knows 16 names of its own, several of them not X11's colours (orange 255,127,0).
bool gmtColourByName(std::string_view name, int32_t& color);
bool gdalColourByName(std::string_view name, int32_t& color);

// "line 12: " and the text of the line, cut short, for error messages.
std::string lineContext(const TextLine& line);

}  // namespace tintora
