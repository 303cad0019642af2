#pragma once

#include <cstdint>
#include <string>

#include "styles/style_classes.h"

namespace tintora {

// An OGC SLD 1.0 StyledLayerDescriptor of one named layer `name`: one rule per class, titled by its
// label, whose filter on `field` is PropertyIsGreaterThanOrEqualTo its lower bound and
// PropertyIsLessThan its upper (PropertyIsLessThanOrEqualTo where the class takes it), and a polygon
// symbolizer filled in its colour.
std::string sldStyle(const StyleClasses& classes, const std::string& field, const std::string& name);

// The parts a style of other rules shares: one comparison of a filter (`op` PropertyIsLessThan, ...),
// a rule of a name, a title, the filter's body and a polygon symbolizer filled in `colour` (red *
// 65536 + green * 256 + blue), and the document of one named layer around the rules.
std::string sldComparison(const char* op, const std::string& field, double value);
std::string sldRule(const std::string& name, const std::string& title, const std::string& filter, int32_t colour);
std::string sldDocument(const std::string& name, const std::string& rules);

}  // namespace tintora
