/*
 * Chooses round tick values for a numeric range and turns numbers into display text with a
 * locale's decimal point and digit grouping. The tick and rounding functions return a decimals
 * count with their values, which the fixed-decimals peopleNumber can take so that labels show no
 * more digits than the step needs. Both peopleNumber overloads write plain digits first and
 * localise them last. Nothing is kept between calls.
 */
#include "util/legend_numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "util/numbers.h"
#include "util/pretty_breaks.h"

namespace tintora {

namespace {

// A tick this close to an end of the range (in units of the ticks' step) counts as inside it.
constexpr double kRoundingEps = 1e-10;
constexpr double kExponentFrom = 1e15;
constexpr int kFewestTicks = 4, kMostTicks = 7;

// The 1e-9 absorbs noise in log10, so an exact power of ten isn't pushed up a decimal: 0.05 gives
// 2, 0.01 gives 2, 20 gives 0.
int decimalsOfUnit(double unit) {
  return std::max(0, int(std::ceil(-std::log10(unit) - 1e-9)));
}

std::string grouped(std::string digits, const NumberStyle& style) {
  if (style.group.empty()) return digits;
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  // Works from the right so earlier positions stay valid; the bound keeps a separator from landing
  // before the first digit or after the minus: "-1234567" becomes "-1,234,567".
  for (std::size_t at = digits.size(); at > start + 3; at -= 3) digits.insert(at - 3, style.group);
  return digits;
}

// "1234.5" split at the point, the integer part grouped and the locale's point put in.
std::string styled(const std::string& plain, const NumberStyle& style) {
  const auto point = plain.find('.');
  std::string out = grouped(plain.substr(0, point), style);
  if (point != std::string::npos) out += style.decimalPoint + plain.substr(point + 1);
  return out;
}

std::string exponentForm(double value, const NumberStyle& style) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string text(buffer, end);
  if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, style.decimalPoint);
  return text;
}

}  // namespace

std::vector<double> prettyValues(double low, double high, int n) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  return prettyBreaks(low, high, n);
}

LegendTicks barTicks(double low, double high) {
  LegendTicks ticks;
  for (int n = 5; n <= 12; ++n) {
    const std::vector<double> values = prettyValues(low, high, n);
    if (values.size() < 2) break;
    const double unit = values[1] - values[0];
    std::vector<double> inside;
    for (double value : values)
      if (value >= low - kRoundingEps * unit && value <= high + kRoundingEps * unit) inside.push_back(value);
    // A crowded finer try never replaces ticks already held: 3 inside, then 8, keeps the 3, and
    // the 8 still ends the loop.
    if (ticks.values.empty() || int(inside.size()) <= kMostTicks) {
      ticks.values = inside;
      ticks.decimals = decimalsOfUnit(unit);
    }
    if (int(inside.size()) >= kFewestTicks) break;
  }
  return ticks;
}

double roundestBetween(double above, double upTo, int& decimals) {
  // With no room between the bounds, upTo itself is returned with the fewest decimals that
  // reproduce it.
  if (!(above < upTo)) {
    decimals = 0;
    for (; decimals < 15; ++decimals) {
      const double scale = std::pow(10.0, decimals);
      if (std::abs(std::round(upTo * scale) / scale - upTo) <= 1e-9 * std::max(1.0, std::abs(upTo))) break;
    }
    return upTo;
  }
  // From the coarsest power of ten down: 10^e, then 5 and 2 of 10^(e-1), where a multiple of the step
  // first falls in the interval.
  const double largest = std::max(std::abs(above), std::abs(upTo));
  // Above 3 and up to 7, step 10 offers 10, too far, then step 5 offers 5, which is returned with
  // 0 decimals.
  for (int exponent = int(std::floor(std::log10(largest))) + 1; exponent > -16; --exponent) {
    for (const double factor : {1.0, 0.5, 0.2}) {
      const double step = factor * std::pow(10.0, exponent);
      double candidate = (std::floor(above / step) + 1) * step;
      const double tolerance = 1e-9 * step;
      // The lower bound is excluded: 0.3 / 0.1 floors to 2, so the candidate would be 0.3 again
      // without this step onward.
      if (candidate <= above + tolerance) candidate += step;
      if (candidate <= upTo + tolerance) {
        // A multiple of 5 or 2 times 10^(e-1) needs the decimals of 10^(e-1).
        decimals = decimalsOfUnit(std::pow(10.0, factor == 1.0 ? exponent : exponent - 1));
        // Clears product noise, as 3 * 0.05 is not exactly 0.15.
        const double scale = std::pow(10.0, decimals);
        return std::round(candidate * scale) / scale;
      }
    }
  }
  decimals = 15;
  return upTo;
}

std::string peopleNumber(double value, int decimals, const NumberStyle& style) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  if (std::abs(value) >= kExponentFrom) return exponentForm(value, style);
  // Enough room, since values from kExponentFrom up have already left and decimals are clamped to
  // 20.
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20)).ptr;
  std::string plain(buffer, end);
  if (plain.find_first_not_of("-0.") == std::string::npos && plain[0] == '-') plain.erase(0, 1);  // no "-0.00"
  return styled(plain, style);
}

std::string peopleNumber(double value, const NumberStyle& style) {
  if (!std::isfinite(value)) return peopleNumber(value, 0, style);
  if (std::abs(value) >= kExponentFrom) return exponentForm(value, style);
  // Turns negative zero into plain zero, which would otherwise print as "-0".
  if (value == 0) value = 0;
  // Tiny values need the length: 5e-324 in fixed form takes 326 characters.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return styled(std::string(buffer, end), style);
}

std::string percentText(double share, char decimalSeparator) {
  return peopleNumber(100 * share, 1, NumberStyle{std::string(1, decimalSeparator), ""}) + " %";
}

std::string hexColour(int32_t rgb) {
  // The mask keeps the low 24 bits, so a negative value still fits six digits.
  return "#" + hexDigits(unsigned(rgb) & 0xFFFFFFu, 6, false);
}

}  // namespace tintora
