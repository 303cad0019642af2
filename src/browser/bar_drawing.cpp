#include "browser/bar_drawing.h"

#include <algorithm>
#include <cmath>

#include "util/numbers.h"

namespace tintora {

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
