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
// Neighbouring classes closer than this in L* print as one grey. ColorBrewer's nine-class Greys, the
// finest grey scale made to be read as classes, steps at least 5.2 in L*.
inline constexpr double kGreyStep = 5;
// The no-data colour must differ from every class by at least this CIEDE2000 difference in each
// vision, and contrast with the class nearest to it at least this much (WCAG 2.1's 3:1 for graphics).
inline constexpr double kNoDataDifference = 10;
inline constexpr double kNoDataContrast = 3;

// The WCAG 2.1 contrast ratio of two COLORREFs, (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter first: 1 to 21.
double contrastRatio(int32_t first, int32_t second);

struct ColourWarning {
  enum Kind { CloseClasses, LightnessReversal, GreyClasses, NoDataClose, NoDataContrast } kind;
  Vision vision;     // the vision the classes were compared in (normal for reversals, greyscale for greys)
  int first;         // the pair of classes: first and first + 1 (numbered from 1); the one class the
                     // no-data colour was compared with
  double measure;    // the CIEDE2000 difference, the L* step (back), or the contrast ratio
  std::string text;  // what the panel shows
};

// The checks of a ramp's classes, kept between calls: the classes before and after the ones whose
// colours changed since the last call (a stop moved, added or deleted) keep what was measured of them,
// so checking again after an edit costs what the classes it recoloured cost, not all of them.
class ColourChecker {
 public:
  // Adjacent classes closer than kCloseClasses in normal vision or as each dichromacy sees them, and
  // lightness that reverses along a sequential ramp, neighbours closer than kGreyStep in L*. At most
  // `limit` warnings of each kind and vision; `more` counts the rest. The measures in the texts are
  // written with `decimalSeparator`.
  std::vector<ColourWarning> warnings(const std::vector<int32_t>& classes, int limit, int& more,
                                      char decimalSeparator = '.');
  // The no-data colour against the classes of the last `warnings` call, in each of the four visions:
  // every class closer than kNoDataDifference, and the nearest class (the smallest difference) when
  // the two contrast less than kNoDataContrast. At most `limit` of each kind and vision; `more` adds
  // the rest.
  std::vector<ColourWarning> noDataWarnings(int32_t noDataColor, int limit, int& more,
                                            char decimalSeparator = '.') const;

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
