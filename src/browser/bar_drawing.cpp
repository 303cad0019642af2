#include "browser/bar_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "lut/color_eval.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// A segment never needs more boxes than the bar has steps, plus the one that reaches past it.
constexpr int kMaxBoxesPerSegment = 258;

std::optional<int32_t> colorOf(const LutEntry& e) {
  const double color = roundHalfEven(e.color);
  if (!e.filled || !(color >= INT32_MIN && color <= INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(color);
}

std::optional<int> methodOf(const LutEntry& e) {
  if (!e.filled || !(e.method >= -32768.0 && e.method <= 32767.0)) return std::nullopt;
  return static_cast<int>(roundHalfEven(e.method));
}

}  // namespace

std::vector<BarBox> drawBarBoxes(const LutTable& table, double min, double max) {
  std::vector<BarBox> boxes;
  if (table.empty() || !std::isfinite(min) || !std::isfinite(max)) return boxes;
  const double u = std::fabs(max - min) / 256;
  if (u == 0) {
    // Nothing to spread along the bar: show the colour the LUT has at its one value.
    if (auto c = colorOf(table.back())) boxes.push_back({min, max, *c});
    return boxes;
  }
  const double low = std::min(min, max), high = std::max(min, max);
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    const LutEntry& a = table[i];
    const LutEntry& b = table[i + 1];
    const auto c1 = colorOf(a), c2 = colorOf(b);
    const auto m = methodOf(a);
    const double d = b.value - a.value;
    if (!c1 || !c2 || !m || !std::isfinite(a.value) || !std::isfinite(d) || d == 0) continue;
    if (*m == kNone) {
      boxes.push_back({a.value, b.value, *c1});
      continue;
    }
    if (*m < 0 || *m > kExpPlus) continue;
    const double n = roundHalfEven(d / u);
    const float step = static_cast<float>(std::fabs(u / d));
    // Only the steps that touch the bar are painted, so a segment far wider than the bar (a file
    // whose stops are out of order) costs no more than the bar itself.
    const double first = std::max(0.0, std::floor((low - a.value) / u) - 1);
    const double last = std::min(n, std::ceil((high - a.value) / u) + 1);
    // Far from zero a step count loses its units; the count of boxes stays bounded all the same.
    const double count = std::min(last - first, static_cast<double>(kMaxBoxesPerSegment));
    for (double painted = 0; painted <= count; ++painted) {
      const double j = first + painted;
      const float t = static_cast<float>(j) * step;
      const int32_t color = BlendColor(*c1, *c2, ShapeFraction(static_cast<uint8_t>(*m), t));
      boxes.push_back({a.value + j * u, a.value + (j + 1) * u, color});
    }
  }
  return boxes;
}

RangeMarker placeRangeMarker(double min, double max, double barLeft, double barWidth, float dataMin, float dataMax) {
  RangeMarker marker;
  const bool outside = dataMin < min || dataMax > max;
  marker.color = outside ? kMarkerOutside : kMarkerInside;
  const double right = barLeft + barWidth;
  const double s = (max - min) / barWidth;
  if (s == 0 || !std::isfinite(s)) {
    // A bar of one value: the marker spans it when the data take in that value.
    marker.left = barLeft;
    marker.right = right;
    marker.visible = !(dataMin > max || dataMax < min);
    return marker;
  }
  marker.left = std::max((dataMin - min) / s + barLeft, barLeft);
  marker.right = std::min((dataMax - min) / s + barLeft, right);
  marker.visible = marker.left <= marker.right;
  return marker;
}

std::string valueReadout(double value) {
  const double rounded = roundHalfEven(value * 100) / 100;
  return formatSignedNumber(rounded == 0 ? 0.0 : rounded);  // no "-0" for a tiny negative value
}

}  // namespace tintora
