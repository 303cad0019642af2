#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lut/lut_table.h"

namespace tintora {

// One class of a layer style: the values from `lower` up to `upper` take `colour`; `upper` itself
// only where `upperIncluded`, else it is the lower bound of the next class. The bounds are the doubles at which the evaluator's 32-bit
// comparison changes its answer, so a reader comparing the layer's own doubles puts every value,
// one on a bound too, in the class the LUT colours it by; `from` and `to` are the stops as the LUT
// keeps them, for labels.
struct StyleClass {
  double lower = 0, upper = 0;
  bool upperIncluded = false;
  float from = 0, to = 0;
  int32_t colour = 0;  // red * 65536 + green * 256 + blue
  std::string label;
};

struct StyleClasses {
  std::vector<StyleClass> classes;
  std::vector<std::string> notes;  // what the style cannot say as the LUT does (a blended interval)
};

// The shortest text that reads back as the same double, as the style's readers parse its bounds.
std::string exactBoundText(double x);

// The smallest and the largest double that round to the float `stop`.
double lowestDoubleOf(float stop);
double highestDoubleOf(float stop);
// The largest double whose float, in its shortest digits, is not above `bound`: where a layer's
// doubles turn from one class to the next when their values are classed as 32-bit floats (a value
// v is above the bound when v > it). A bound beyond the floats is given back.
double highestDoubleAtMost(double bound);

// The classes of an ascending LUT, one per interval that holds values, in its colour: a "None"
// interval's colour, or the colour at the middle of a blended one (with a note). The last stop's own
// value joins the last class, or is a class of its own where the last stop's colour differs. A class
// takes its interval's label from `intervalLabels` (one per interval, as the legend labels them);
// without them, "a – b" in the stops' shortest decimals. Throws DescribedError for a table that is
// not ascending, has fewer than two stops, or an entry that does not convert.
StyleClasses styleClassesOf(const LutTable& table, const std::vector<std::string>& intervalLabels = {});

}  // namespace tintora
