#pragma once

// Numbers for legends: round tick values as R's pretty() finds them, the roundest bound between two
// classes, and numbers written for people.

#include <cstdint>
#include <string>
#include <vector>

namespace tintora {

// R's pretty(c(low, high), n): about n + 1 equally spaced round values (1, 2 or 5 times a power of
// ten apart) from at or below low to at or above high.
std::vector<double> prettyValues(double low, double high, int n = 5);

// The bar's ticks: pretty values within [low, high], 4 to 7 of them where the range allows, and the
// decimals that tell them apart.
struct LegendTicks {
  std::vector<double> values;
  int decimals = 0;
};
LegendTicks barTicks(double low, double high);

// The roundest number in (above, upTo]: the fewest decimals, then a multiple of 5 or 2 of the last
// digit's unit; `decimals` gets how many it needs. upTo when the interval is empty.
double roundestBetween(double above, double upTo, int& decimals);

// How numbers are written for people: the locale's decimal point and thousands separator (empty: none).
struct NumberStyle {
  std::string decimalPoint = ".";
  std::string group;
};

// `value` with `decimals` decimals, thousands grouped; from 1e15 on in exponent form.
std::string peopleNumber(double value, int decimals, const NumberStyle& style = {});
// `value` with the fewest digits that give it back, no trailing zeros, thousands grouped; from 1e15
// on in exponent form.
std::string peopleNumber(double value, const NumberStyle& style = {});

// A share (0..1) as people read it: a percentage with one decimal and the separator given, "12.5 %".
std::string percentText(double share, char decimalSeparator);

// A colour given as red * 65536 + green * 256 + blue, as "#rrggbb".
std::string hexColour(int32_t rgb);

}  // namespace tintora
