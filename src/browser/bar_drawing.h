#pragma once

#include <cstdint>
#include <string>

namespace tintora {

// The line under the bar that shows where the data lie, in the row's own coordinates (twips).
struct RangeMarker {
  double left = 0, right = 0;
  int32_t color = 0;
  bool visible = false;  // false when the data lie wholly beside the bar
};
inline constexpr int32_t kMarkerInside = 65280;  // green: the bar covers the data
inline constexpr int32_t kMarkerOutside = 255;   // red: the data reach beyond the bar

// Places the marker for data dataMin..dataMax under a bar drawn from min to max whose left edge and
// width are barLeft and barWidth. It is red when either end of the data lies beyond the bar.
RangeMarker placeRangeMarker(double min, double max, double barLeft, double barWidth, float dataMin, float dataMax);

// The tooltip of the bar at a data value: rounded to two decimals, in the signed number form of LUT
// files (" 50", "-.25").
std::string valueReadout(double value);

// The data value at a horizontal position on a bar drawn from min to max (fraction 0 at its left edge,
// 1 at its right).
inline double barValueAt(double min, double max, double fraction) {
  return min + fraction * (max - min);
}

}  // namespace tintora
