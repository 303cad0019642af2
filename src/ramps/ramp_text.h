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

// The lines of a file, CR LF, LF or CR ended; a UTF-8 byte-order mark at the start is skipped.
std::vector<TextLine> splitLines(std::string_view bytes);

// The fields of a line split at any of the separator characters; runs of separators count as one.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators);

std::string_view trimmed(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A number as the foreign formats write it: the shortest text that reads back as the same double.
std::string rampNumber(double value);

// A whole field as a finite number, point as the decimal separator.
bool readNumber(std::string_view field, double& out);

// A channel 0..255 from a number, rounded to nearest; false when out of range.
bool channelOf(double value, int& channel);

// The common colour names (X11's, as GMT and GDAL know them), case ignored.
bool colourByName(std::string_view name, int32_t& color);

// "line 12: " and the text of the line, cut short, for error messages.
std::string lineContext(const TextLine& line);

}  // namespace tintora
