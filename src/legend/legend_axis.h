#pragma once

// The axis a legend's bar is drawn on: linear, or the log10, symlog or power scale a ramp was made
// with, found from the colours along the values by one rule, or forced.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tintora {

struct LegendAxis {
  enum class Kind { Linear, Log10, Symlog, Power } kind = Kind::Linear;
  double parameter = 1;  // symlog: the linear threshold T; power: gamma G (both above 0)
  bool operator==(const LegendAxis&) const = default;
};

// "linear", "log10", "symlog:T", "power:G"; none for anything else (a T or G not above 0 too).
std::optional<LegendAxis> legendAxisFromText(const std::string& text);
std::string legendAxisText(const LegendAxis& axis);

// The place (0 at low, 1 at high) of a value on the axis over [low, high], and the value at a place;
// the scales are the ramp transforms' own. Throws TransformError when the axis does not fit the
// range (log10 of a range reaching 0 or below).
double axisPlace(const LegendAxis& axis, double low, double high, double value);
double axisValue(const LegendAxis& axis, double low, double high, double place);
// Whether the axis can be drawn over [low, high], with the reason when not.
bool axisFits(const LegendAxis& axis, double low, double high, std::string& why);

// A value with the colour it is drawn in (red * 65536 + green * 256 + blue).
struct ColouredValue {
  double value = 0;
  int32_t colour = 0;
};

// The axis along which the colours change most evenly. Along the values (ascending, distinct) the
// colour travelled (the sum of the RGB distances from one to the next) is compared with the place on
// each axis, and an axis scores the largest gap between the two, as shares of the whole. Tried:
// linear; log10 when every value is above 0; symlog with T = 1, 2 or 5 times a power of ten from a
// millionth of the largest magnitude up to it; power with G from 0.1 to 10 (one significant digit,
// then two). Another axis than linear is taken only from 8 values on, when linear's gap is at least
// 0.1 and the best is under half of it; among the axes within a tenth of the best gap (plus 0.005)
// the first in that order wins, so a round parameter beats a near one.
LegendAxis findLegendAxis(const std::vector<ColouredValue>& samples);

// Round ticks on the axis within [low, high]: linear, R's pretty values (4 to 7); log10, the powers
// of ten (thinned to at most 7, the top one kept), or with 2 and 5 times them where the range holds
// fewer than 3; symlog, 0 and the powers of ten from T on, each side; power, the roundest value near
// six even places. Where an axis gives fewer than 3, pretty values instead.
std::vector<double> axisTicks(const LegendAxis& axis, double low, double high, int& decimals);

}  // namespace tintora
