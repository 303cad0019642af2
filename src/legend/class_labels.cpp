#include "legend/class_labels.h"

#include <algorithm>
#include <cmath>

namespace tintora {

namespace {

constexpr const char* kDash = " – ";
constexpr const char* kIntegerDash = "–";

bool isWhole(double value) {
  return std::isfinite(value) && value == std::floor(value);
}

// `value` rounded to `decimals` down or up, so a label's end never cuts off a value.
double roundedTo(double value, int decimals, bool up) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  // A value that is already written with these decimals stays, whatever its binary rounding.
  if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, std::abs(scaled))) return std::round(scaled) / scale;
  return (up ? std::ceil(scaled) : std::floor(scaled)) / scale;
}

struct Gap {
  double below = 0, above = 0;
};

}  // namespace

std::optional<LabelForm> labelFormFromText(const std::string& text) {
  if (text == "auto") return LabelForm::Auto;
  if (text == "range") return LabelForm::Range;
  if (text == "exclusive") return LabelForm::Exclusive;
  if (text == "integer") return LabelForm::Integer;
  if (text == "data") return LabelForm::Data;
  return std::nullopt;
}

std::vector<ClassLabel> classLabels(const std::vector<ClassSpan>& spans, const ClassLimits& limits, LabelForm form,
                                    const NumberStyle& style) {
  const std::size_t k = spans.size();
  std::vector<ClassLabel> labels(k);
  if (k == 0) return labels;
  bool whole = true, anyValue = false;
  for (const ClassSpan& span : spans)
    if (!std::isnan(span.min)) {
      anyValue = true;
      whole = whole && isWhole(span.min) && isWhole(span.max);
    }
  if (form == LabelForm::Auto && whole && anyValue) form = LabelForm::Integer;
  auto number = [&](double value, int decimals) { return peopleNumber(value, decimals, style); };

  if (form == LabelForm::Data) {
    for (std::size_t i = 0; i < k; ++i) {
      const ClassSpan& span = spans[i];
      ClassLabel& label = labels[i];
      label.from = span.min;
      label.to = span.max;
      if (std::isnan(span.min)) {
        label.label = "none";
      } else {
        label.label = span.min == span.max ? peopleNumber(span.min, style)
                                           : peopleNumber(span.min, style) + kDash + peopleNumber(span.max, style);
      }
    }
    return labels;
  }

  // The gap of each inner bound: above every value of the classes below it, up to the first value of
  // the classes above it; where a side has no values, the room's end.
  std::vector<double> belowOf(k, -INFINITY), aboveOf(k + 1, INFINITY);  // the largest value before, the smallest from
  for (std::size_t i = 1; i < k; ++i)
    belowOf[i] = std::isnan(spans[i - 1].max) ? belowOf[i - 1] : std::max(belowOf[i - 1], spans[i - 1].max);
  for (std::size_t i = k; i-- > 0;)
    aboveOf[i] = std::isnan(spans[i].min) ? aboveOf[i + 1] : std::min(aboveOf[i + 1], spans[i].min);
  std::vector<Gap> gaps;
  for (std::size_t i = 1; i < k; ++i) {
    double below = belowOf[i], above = aboveOf[i];
    if (i - 1 < limits.room.size()) {
      below = std::max(below, limits.room[i - 1].first);
      above = std::min(above, limits.room[i - 1].second);
    }
    if (!std::isfinite(below)) below = above;
    if (!std::isfinite(above)) above = below;
    gaps.push_back({below, above});
  }
  // The roundest bound in each gap, a value on it going up ((below, above]) or down ([below, above)):
  // the side whose bounds need fewer decimals, the interval rule's (up) when they need as many.
  std::vector<double> up, down;
  int upDecimals = 0, downDecimals = 0;
  for (const Gap& gap : gaps) {
    int needs = 0;
    up.push_back(roundestBetween(gap.below, gap.above, needs));
    upDecimals = std::max(upDecimals, needs);
    down.push_back(-roundestBetween(-gap.above, -gap.below, needs));
    downDecimals = std::max(downDecimals, needs);
  }
  const bool goesDown = form != LabelForm::Range && form != LabelForm::Integer && downDecimals < upDecimals;
  const std::vector<double>& bounds = goesDown ? down : up;
  const int decimals = goesDown ? downDecimals : upDecimals;
  // Closed ends are written outward, so no value of the end classes falls outside them.
  const bool closed = limits.first && limits.last;
  const double first = closed ? roundedTo(*limits.first, decimals, false) : 0;
  const double last = closed ? roundedTo(*limits.last, decimals, true) : 0;

  for (std::size_t i = 0; i < k; ++i) {
    ClassLabel& label = labels[i];
    label.openBelow = i == 0 && !closed && k > 1;
    label.openAbove = i + 1 == k && !closed && k > 1;
    label.from = i > 0 ? bounds[i - 1] : closed ? first : spans[i].min;
    label.to = i + 1 < k ? bounds[i] : closed ? last : spans[i].max;
    if (form == LabelForm::Integer) {
      // Whole numbers from the bound (or the class's first value) up to the one below the next bound.
      const double from = i > 0 ? std::ceil(label.from) : closed ? std::ceil(first) : spans[i].min;
      const double to = i + 1 < k ? std::ceil(label.to) - 1 : closed ? std::floor(last) : spans[i].max;
      label.openBelow = label.openAbove = false;
      label.from = from;
      label.to = to;
      label.label = from == to ? number(from, 0)
                    : from < to ? number(from, 0) + kIntegerDash + number(to, 0)
                                : "none";
      continue;
    }
    if (k == 1) {
      label.label = label.from == label.to ? peopleNumber(label.from, style)
                                           : peopleNumber(label.from, style) + kDash + peopleNumber(label.to, style);
      continue;
    }
    const std::string from = number(label.from, decimals), to = number(label.to, decimals);
    const bool exclusive = goesDown || form == LabelForm::Exclusive;
    if (label.openBelow) {
      label.label = (goesDown ? "≤ " : "< ") + to;
    } else if (label.openAbove) {
      label.label = (goesDown ? "> " : "≥ ") + from;
    } else if (!exclusive) {
      label.label = from + kDash + to;
    } else if (goesDown) {
      // The first closed class holds its lower end too.
      label.label = from + (i == 0 ? " ≤ x ≤ " : " < x ≤ ") + to;
    } else {
      label.label = from + (i + 1 == k ? " ≤ x ≤ " : " ≤ x < ") + to;
    }
  }
  return labels;
}

}  // namespace tintora
