#include "browser/fit_note.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace tintora {

namespace {

constexpr double kLeastUse = 0.10;       // of the LUT's range
constexpr double kLeastCoverage = 0.50;  // of the data's range

// "0.3 %" below 10 %, "12 %" from there on, in the user's decimal separator.
std::string percent(double share, char decimalSeparator) {
  char buffer[32];
  const double value = share * 100;
  // to_chars writes a point whatever the C library's locale; the user's separator goes in below.
  const auto end = value < 10 ? std::to_chars(buffer, buffer + sizeof buffer, std::max(value, 0.1),
                                              std::chars_format::fixed, 1)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  std::string text(buffer, end.ptr);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text + " %";
}

}  // namespace

std::string fitNote(float lutLow, float lutHigh, float dataLow, float dataHigh, char decimalSeparator) {
  const double lutSpan = double(lutHigh) - double(lutLow), dataSpan = double(dataHigh) - double(dataLow);
  if (!(lutSpan > 0) || !(dataSpan > 0) || !std::isfinite(lutSpan) || !std::isfinite(dataSpan)) return {};
  const double overlap = std::min(double(lutHigh), double(dataHigh)) - std::max(double(lutLow), double(dataLow));
  const std::string advice = ": Warp fits it to them";
  if (!(overlap > 0)) return "the data lie outside this LUT" + advice;
  if (overlap / dataSpan < kLeastCoverage)
    return "this LUT covers " + percent(overlap / dataSpan, decimalSeparator) + " of the data" + advice;
  if (overlap / lutSpan < kLeastUse)
    return "the data use " + percent(overlap / lutSpan, decimalSeparator) + " of this LUT" + advice;
  return {};
}

}  // namespace tintora
