#include "util/legend_numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tintora {

namespace {

// pretty.default's settings: high.u.bias, u5.bias, min.n for n = 5 and shrink.sml.
constexpr double kHighBias = 1.5;
constexpr double kFiveBias = 0.5 + 1.5 * kHighBias;
constexpr double kShrinkSmall = 0.75;
constexpr double kRoundingEps = 1e-10;
constexpr double kExponentFrom = 1e15;
constexpr int kFewestTicks = 4, kMostTicks = 7;

int decimalsOfUnit(double unit) {
  return std::max(0, int(std::ceil(-std::log10(unit) - 1e-9)));
}

std::string grouped(std::string digits, const NumberStyle& style) {
  if (style.group.empty()) return digits;
  const std::size_t start = digits[0] == '-' ? 1 : 0;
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

std::string exponentForm(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  return std::string(buffer, end);
}

}  // namespace

// R's R_pretty() with pretty.default's arguments (eps.correct = 0, bounds = TRUE).
std::vector<double> prettyValues(double low, double high, int n) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  const int minN = n / 3;
  const double dx = high - low;
  double cell = 0;
  bool small = false;
  if (dx == 0 && high == 0) {
    cell = 1;
    small = true;
  } else {
    cell = std::max(std::abs(low), std::abs(high));
    double bound = 1 + ((kFiveBias >= 1.5 * kHighBias + 0.5) ? 1 / (1 + kHighBias) : 1.5 / (1 + kFiveBias));
    bound *= std::max(1, n) * DBL_EPSILON;
    small = dx < cell * bound * 3;
  }
  if (small) {
    if (cell > 10) cell = 9 + cell / 10;
    cell *= kShrinkSmall;
    if (minN > 1) cell /= minN;
  } else {
    cell = dx;
    if (n > 1) cell /= n;
  }
  cell = std::max(cell, std::ldexp(DBL_MIN, -20));
  const double base = std::pow(10.0, std::floor(std::log10(cell)));
  double unit = base;
  if (2 * base - cell < kHighBias * (cell - unit)) {
    unit = 2 * base;
    if (5 * base - cell < kFiveBias * (cell - unit)) {
      unit = 5 * base;
      if (10 * base - cell < kHighBias * (cell - unit)) unit = 10 * base;
    }
  }
  double ns = std::floor(low / unit + kRoundingEps);
  double nu = std::ceil(high / unit - kRoundingEps);
  while (ns * unit > low + kRoundingEps * unit) --ns;
  while (nu * unit < high - kRoundingEps * unit) ++nu;
  int k = int(0.5 + nu - ns);
  if (k < minN) {
    k = minN - k;
    if (ns >= 0) {
      nu += k / 2;
      ns -= k / 2 + k % 2;
    } else {
      ns -= k / 2;
      nu += k / 2 + k % 2;
    }
  }
  std::vector<double> values;
  for (double step = ns; step <= nu + 0.5; ++step) values.push_back(step == 0 ? 0.0 : step * unit);
  return values;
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
    if (ticks.values.empty() || int(inside.size()) <= kMostTicks) {
      ticks.values = inside;
      ticks.decimals = decimalsOfUnit(unit);
    }
    if (int(inside.size()) >= kFewestTicks) break;
  }
  return ticks;
}

double roundestBetween(double above, double upTo, int& decimals) {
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
  for (int exponent = int(std::floor(std::log10(largest))) + 1; exponent > -16; --exponent) {
    for (const double factor : {1.0, 0.5, 0.2}) {
      const double step = factor * std::pow(10.0, exponent);
      double candidate = (std::floor(above / step) + 1) * step;
      const double tolerance = 1e-9 * step;
      if (candidate <= above + tolerance) candidate += step;
      if (candidate <= upTo + tolerance) {
        // A multiple of 5 or 2 times 10^(e-1) needs the decimals of 10^(e-1).
        decimals = decimalsOfUnit(std::pow(10.0, factor == 1.0 ? exponent : exponent - 1));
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
  if (std::abs(value) >= kExponentFrom) return exponentForm(value);
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20)).ptr;
  std::string plain(buffer, end);
  if (plain.find_first_not_of("-0.") == std::string::npos && plain[0] == '-') plain.erase(0, 1);  // no "-0.00"
  return styled(plain, style);
}

std::string peopleNumber(double value, const NumberStyle& style) {
  if (!std::isfinite(value)) return peopleNumber(value, 0, style);
  if (std::abs(value) >= kExponentFrom) return exponentForm(value);
  if (value == 0) value = 0;
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return styled(std::string(buffer, end), style);
}

std::string hexColour(int32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06x", unsigned(rgb) & 0xFFFFFFu);
  return buffer;
}

std::string legendCsv(const std::vector<LegendRow>& rows) {
  return legendTable(rows, ',');
}

std::string legendTable(const std::vector<LegendRow>& rows, char separator) {
  long long total = 0;
  for (const LegendRow& row : rows) total += row.count;
  const std::string special = std::string(1, separator) + "\"\r\n";
  auto quoted = [&](const std::string& text) {
    if (text.find_first_of(special) == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  auto plain = [](double value) { return peopleNumber(value); };
  const std::string sep(1, separator);
  std::string out = "label" + sep + "from" + sep + "to" + sep + "colour" + sep + "count" + sep + "share\r\n";
  for (const LegendRow& row : rows) {
    const std::string colour = row.colour >= 0 ? hexColour(row.colour) : std::string();
    out += quoted(row.label) + sep + (row.openBelow ? "" : plain(row.from)) + sep +
           (row.openAbove ? "" : plain(row.to)) + sep + colour + sep + std::to_string(row.count) + sep +
           (total > 0 ? peopleNumber(std::round(double(row.count) / double(total) * 1e6) / 1e6) : std::string("0")) +
           "\r\n";
  }
  return out;
}

}  // namespace tintora
