#pragma once

#include <string>

#include "styles/style_classes.h"

namespace tintora {

// An OGC SLD 1.0 StyledLayerDescriptor of one named layer `name`: one rule per class, titled by its
// label, whose filter on `field` is PropertyIsGreaterThanOrEqualTo its lower bound and
// PropertyIsLessThan its upper (PropertyIsLessThanOrEqualTo where the class takes it), and a polygon
// symbolizer filled in its colour.
std::string sldStyle(const StyleClasses& classes, const std::string& field, const std::string& name);

}  // namespace tintora
