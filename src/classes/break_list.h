#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// A typed or pasted list of numbers (breaks or percentiles): numbers separated by blanks, commas,
// semicolons or line ends, a point as decimal separator. What is not a number, repeats and
// (for `low`..`high`, exclusive, where given) what lies outside are dropped, and the rest sorted; the
// notes say what was dropped or reordered.
struct BreakList {
  std::vector<double> values;
  std::vector<std::string> notes;
};
BreakList parseBreakList(std::string_view text, std::optional<double> low = std::nullopt,
                         std::optional<double> high = std::nullopt);

}  // namespace tintora
