#pragma once

#include <string>
#include <vector>

#include "util/legend_numbers.h"

namespace tintora {

// A class bound as people read it: at the precision of the 32-bit values classed (the float's
// shortest digits), in plain digits grouped by the style (1,000,000,300), never in exponent form
// below 1e15.
std::string boundText(double bound, const NumberStyle& style);

// The bounds of classes in one spelling (boundText), with every digit of the double where two
// different bounds would otherwise read alike, so neighbours are told apart. For the Classes window's
// table, the notes and a legend's labels.
std::vector<std::string> boundTexts(const std::vector<double>& bounds, const NumberStyle& style);

// The style of the model's own messages: a point, commas between thousands.
inline NumberStyle messageNumberStyle() { return NumberStyle{".", ","}; }

}  // namespace tintora
