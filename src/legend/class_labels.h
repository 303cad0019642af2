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

// The label forms. Each inner bound is the roundest number in the gap between the values either
// side of it, on the side where it is rounder: a value on it belonging to the class above (the LUT's
// interval rule, and the choice when both are as round) or below (a centre of 0 whose zeros are in
// the class below shows as 0, not 0.05). Auto: standard-deviation classes in σ (below), integer
// ranges for whole-number data ("0–9", "10–19"), else "< b", "a – b", "≥ a" while every bound goes
// up, and every class with its inequalities ("≤ 0", "0 < x < 2.5", "≥ 2.5") once one does not.
// Range: bounds going up, "a – b". Exclusive: the inequalities always. Data: each class's smallest
// and largest value. Each bound is written with the decimals it needs, no trailing zeros.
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
  // The data's mean and sample standard deviation (n - 1), weighted by the objects. With them, classes
  // of at least 3 whose every inner bound's gap holds mean + j σ (or mean + j σ / 2), j running on
  // from one bound to the next, and is narrower than half that step, are labelled in σ with the
  // bounds' values: "< −1σ (4.1)", "−1σ – mean (4.1 – 6.3)", "≥ +1σ (8.5)".
  std::optional<std::pair<double, double>> meanAndSigma;
};

struct ClassLabel {
  std::string label;  // UTF-8
  double from = 0, to = 0;
  bool openBelow = false, openAbove = false;
  bool inSigma = false;  // named in σ from the mean (or a centre)
};

// One label per class (spans ascending); empty when there are none.
std::vector<ClassLabel> classLabels(const std::vector<ClassSpan>& spans, const ClassLimits& limits, LabelForm form,
                                    const NumberStyle& style = {});

}  // namespace tintora
