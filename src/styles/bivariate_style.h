#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "styles/layer_style.h"

namespace tintora {

// The values of one class of one variable: above `above` and at most `atMost`, either end open
// where it is not given (the first class takes everything up to its upper bound, the last everything
// above its lower), as the classes put a value on a bound in the class below.
struct StyleRange {
  std::optional<double> above, atMost;
};

// One cell of a map of two variables: the features whose first field lies in `x` and second in `y`.
struct BivariateStyleCell {
  StyleRange x, y;
  int32_t colour = 0;  // red * 65536 + green * 256 + blue
  std::string label;
};

// The cells as a layer style on two fields: for QGIS a rule-based renderer with one rule per cell,
// its filter an expression on both fields; for an SLD one rule per cell with the And of both
// ranges' comparisons. A feature without a number in either field is in no cell. `name` names the
// SLD's layer.
std::string bivariateStyleText(StyleFormat format, const std::vector<BivariateStyleCell>& cells,
                               const std::string& xField, const std::string& yField, const std::string& name);

}  // namespace tintora
