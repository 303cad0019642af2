/*
 * Compares a LUT's range with the data's and words a hint when they share too little; an empty
 * string means a good enough fit or ranges that can't be compared.
 */
#include "browser/fit_note.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/legend_numbers.h"

namespace tintora {

namespace {

constexpr double kLeastUse = 0.10;       // of the LUT's range
constexpr double kLeastCoverage = 0.50;  // of the data's range

// "0.3 %" below 10 %, "12 %" from there on, in the user's decimal separator.
std::string percent(double share, char decimalSeparator) {
  const double value = share * 100;
  const NumberStyle style{std::string(1, decimalSeparator), ""};
  // A tiny share is raised to 0.1, so it doesn't read as zero.
  return (value < 10 ? peopleNumber(std::max(value, 0.1), 1, style) : peopleNumber(value, 0, style)) + " %";
}

}  // namespace

std::string fitNote(float lutLow, float lutHigh, float dataLow, float dataHigh, char decimalSeparator) {
  const double lutSpan = double(lutHigh) - double(lutLow), dataSpan = double(dataHigh) - double(dataLow);
  // The negated tests also turn away NaN, and both spans are divisors below.
  if (!(lutSpan > 0) || !(dataSpan > 0) || !std::isfinite(lutSpan) || !std::isfinite(dataSpan)) return {};
  const double overlap = std::min(double(lutHigh), double(dataHigh)) - std::max(double(lutLow), double(dataLow));
  const std::string advice = ": Warp fits it to them";
  if (!(overlap > 0)) return "the data lie outside this LUT" + advice;
  if (overlap / dataSpan < kLeastCoverage)
    return "this LUT covers " + percent(overlap / dataSpan, decimalSeparator) + " of the data" + advice;
  // LUT 0..1000 with data 0..50: coverage is 1, but 50 / 1000 = 0.05 is under 0.10.
  if (overlap / lutSpan < kLeastUse)
    return "the data use " + percent(overlap / lutSpan, decimalSeparator) + " of this LUT" + advice;
  return {};
}

}  // namespace tintora
