#pragma once

// The one label rule for classes: which form the labels take and where their bounds lie, so that
// every object's value is inside its class's label, neighbouring labels differ, and a round bound
// (a centre, a typed break) is shown as it was typed.

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/legend_numbers.h"

namespace tintora {

// The label forms. Auto: integer ranges for whole-number data, else the range form ("< b", "a – b",
// "≥ a") when a value on a bound belongs to the class above, the exclusive form ("≤ b", "a < x ≤ b",
// "> a") when the roundest bounds put it in the class below. Range and Exclusive force their form
// ("a ≤ x < b" is the exclusive form of the class above); Data labels each class with its smallest
// and largest value.
enum class LabelForm { Auto, Range, Exclusive, Integer, Data };
std::optional<LabelForm> labelFormFromText(const std::string& text);  // auto range exclusive integer data

// What a class holds: its smallest and largest value, NaN for an empty class.
struct ClassSpan {
  double min = std::numeric_limits<double>::quiet_NaN();
  double max = std::numeric_limits<double>::quiet_NaN();
};

// Where the classes' bounds may go. Closed classes (a LUT's, whose end stops bound them) have their
// first and last bound; open ones (the colours a map received) do not. `room[i]` holds the range that
// inner bound i + 1 may take (a stop's neighbourhood) and must include the bound; the bound lies in
// the gap between the values below and above it, narrowed to that room.
struct ClassLimits {
  std::optional<double> first, last;
  std::vector<std::pair<double, double>> room;
};

struct ClassLabel {
  std::string label;  // UTF-8
  double from = 0, to = 0;
  bool openBelow = false, openAbove = false;
};

// One label per class (spans ascending); empty when there are none.
std::vector<ClassLabel> classLabels(const std::vector<ClassSpan>& spans, const ClassLimits& limits, LabelForm form,
                                    const NumberStyle& style = {});

}  // namespace tintora
