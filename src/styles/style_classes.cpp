/*
 * Turns a LUT into style classes whose double bounds reproduce comparisons made on 32-bit floats.
 * styleClassesOf first checks the stops, then makes a class for each interval that is not empty,
 * and last settles where the final stop's own value goes. The bounds come from lowestDoubleOf and
 * highestDoubleOf, which find the edges of the doubles that round to a stop.
 */
#include "styles/style_classes.h"

#include <cmath>
#include <limits>

#include "lut/channels.h"
#include "lut/color_eval.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The double halfway between two neighbouring floats is exact; a value on it rounds to the float
// with the even last bit, so it belongs to `stop` only when float(midpoint) says so.
double halfwayTowards(float stop, float neighbour) {
  // Beside the largest finite float the neighbour is infinite, and so would the mean be; the
  // double next to the stop stands in.
  if (std::isinf(neighbour)) return std::nextafter(static_cast<double>(stop), static_cast<double>(neighbour));
  return (static_cast<double>(stop) + static_cast<double>(neighbour)) / 2;
}

std::string boundText(float stop) { return peopleNumber(shortestDecimalOf(stop)); }
}  // namespace

std::string exactBoundText(double x) { return roundTripText(x); }

// For 1 the halfway point is 1 - 2^-25, which rounds to 1 and is itself the bound. For 1 + 2^-23,
// whose last bit is odd, the halfway point 1 + 2^-24 rounds down to 1, so the bound is the next
// double up.
double lowestDoubleOf(float stop) {
  const double halfway = halfwayTowards(stop, std::nextafter(stop, -kInfinity));
  return static_cast<float>(halfway) == stop ? halfway : std::nextafter(halfway, INFINITY);
}

double highestDoubleOf(float stop) {
  const double halfway = halfwayTowards(stop, std::nextafter(stop, kInfinity));
  return static_cast<float>(halfway) == stop ? halfway : std::nextafter(halfway, -INFINITY);
}

double highestDoubleAtMost(double bound) {
  float single = static_cast<float>(bound);
  if (!std::isfinite(single) || std::isnan(bound)) return bound;
  // The float of 0.1 lies slightly above 0.1 but reads as 0.1, so it is kept. The float of
  // 0.29999999999 reads as 0.3, above the bound, so the float below it is taken.
  if (shortestDecimalOf(single) > bound) single = std::nextafter(single, -kInfinity);
  return highestDoubleOf(single);
}

StyleClasses styleClassesOf(const LutTable& table, const std::vector<std::string>& intervalLabels) {
  if (table.size() < 2) throw DescribedError("a style needs a LUT of two stops or more");
  std::vector<float> stops;
  std::vector<int> methods;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const auto value = stopValue(table[k]);
    const auto method = stopMethod(table[k]);
    if (!value || !method || !stopColor(table[k]) || !std::isfinite(*value))
      throw DescribedError("stop " + std::to_string(k + 1) + " of the LUT does not convert");
    // Equal neighbours pass this test; they make an empty interval, which the loop below skips.
    if (!stops.empty() && *value < stops.back())
      throw DescribedError("the LUT's stops are not ascending (stop " + std::to_string(k + 1) + ")");
    stops.push_back(*value);
    methods.push_back(*method);
  }
  const LutEvaluator evaluator(table, computeStopSpans(table), 0);
  StyleClasses result;
  const float last = stops.back();
  for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
    const float from = stops[k], to = stops[k + 1];
    if (!(from < to)) continue;  // the next stop takes its value
    StyleClass c;
    c.from = from;
    c.to = to;
    c.lower = lowestDoubleOf(from);
    // The same call gives the next class its lower bound, so the classes meet without a gap or an
    // overlap.
    c.upper = lowestDoubleOf(to);
    if (methods[k] == kNone) {
      c.colour = toHostColor(evaluator.colorAt(from));
    } else {
      // The sum is taken in double because two large floats could overflow to infinity.
      c.colour = toHostColor(evaluator.colorAt(static_cast<float>((static_cast<double>(from) + to) / 2)));
      result.notes.push_back("the interval from " + boundText(from) + " to " + boundText(to) +
                             " blends its colours: the style gives it the colour of its middle, " + hexColour(c.colour));
    }
    // Labels go by interval, counting skipped ones: stops 1, 2, 2, 3 give two classes, with labels
    // 0 and 2.
    c.label = k < intervalLabels.size() ? intervalLabels[k] : boundText(from) + " \xe2\x80\x93 " + boundText(to);
    result.classes.push_back(std::move(c));
  }
  const int32_t lastColour = toHostColor(evaluator.colorAt(last));
  // Up to here the last class stops short of the last stop. With an equal colour it is stretched
  // over that stop's doubles; otherwise, or when all stops are equal and no class exists yet, the
  // stop gets its own class.
  if (!result.classes.empty() && result.classes.back().colour == lastColour) {
    result.classes.back().upper = highestDoubleOf(last);
    result.classes.back().upperIncluded = true;
  } else {
    StyleClass c;
    c.from = c.to = last;
    c.lower = lowestDoubleOf(last);
    c.upper = highestDoubleOf(last);
    c.upperIncluded = true;
    c.colour = lastColour;
    c.label = boundText(last);
    result.classes.push_back(std::move(c));
  }
  return result;
}

}  // namespace tintora
