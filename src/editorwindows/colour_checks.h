#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lut/colour_difference.h"
#include "lut/colour_vision.h"
#include "lut/lut_table.h"

namespace tintora {

// The checks of the details panel over the classes of a LUT: one class per interval, coloured as the
// export colours the middle of the interval.
std::vector<int32_t> classColours(const LutTable& table);

// Adjacent classes are hard to tell apart below this CIEDE2000 difference.
inline constexpr double kCloseClasses = 10;
// A sequential ramp: its end classes differ by at least this much in L*; along it, a step back of
// more than kLightnessSlack is a reversal.
inline constexpr double kSequentialSpan = 20;
inline constexpr double kLightnessSlack = 2;

struct ColourWarning {
  enum Kind { CloseClasses, LightnessReversal } kind;
  Vision vision;     // the vision the classes were compared in (normal for reversals)
  int first;         // the pair of classes: first and first + 1 (numbered from 1)
  double measure;    // the CIEDE2000 difference, or the L* step back
  std::string text;  // what the panel shows
};

// The checks of a ramp's classes, kept between calls: the classes before and after the ones whose
// colours changed since the last call (a stop moved, added or deleted) keep what was measured of them,
// so checking again after an edit costs what the classes it recoloured cost, not all of them.
class ColourChecker {
 public:
  // Adjacent classes closer than kCloseClasses in normal vision or as each dichromacy sees them, and
  // lightness that reverses along a sequential ramp. At most `limit` warnings of each kind and vision;
  // `more` counts the rest. The measures in the texts are written with `decimalSeparator`.
  std::vector<ColourWarning> warnings(const std::vector<int32_t>& classes, int limit, int& more,
                                      char decimalSeparator = '.');

 private:
  // The colours as each vision sees them, their neighbours' differences and their lightness, taking
  // what was measured of the classes kept since the last call.
  void measure(const std::vector<int32_t>& classes);

  static constexpr int kVisions = 4;
  std::vector<int32_t> classes_;
  std::array<std::vector<LabColour>, kVisions> seen_;
  std::array<std::vector<double>, kVisions> differences_;  // of class k and k + 1
  std::vector<double> lightness_;
};

}  // namespace tintora
