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

// `value` with at most `decimals` decimals, no trailing zeros.
std::string trimmed(double value, int decimals, const NumberStyle& style) {
  std::string text = peopleNumber(value, decimals, style);
  const std::size_t point = text.find(style.decimalPoint);
  if (decimals <= 0 || point == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.size() == point + style.decimalPoint.size()) text.erase(point);
  return text;
}

// The fewest decimals that write `value` as it is.
int decimalsOf(double value) {
  for (int decimals = 0; decimals < 15; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::abs(std::round(value * scale) / scale - value) <= 1e-9 * std::max(1.0, std::abs(value))) return decimals;
  }
  return 15;
}

struct Gap {
  double below = 0, above = 0;
};

// The bounds of standard-deviation classes, when the gaps say the classes are such: the first
// bound's j and the step (1 or 0.5 σ), counted from the mean or from a centre the classes were made
// symmetric about (then written as its number).
struct SigmaBounds {
  int first = 0;
  double step = 1;
  double origin = 0;
  std::optional<std::string> centre;  // the origin's text, when it is not the mean
};

// "mean" (or the centre), "+1σ", "−0.5σ": a bound j steps of `step` σ from the origin.
std::string sigmaName(int j, const SigmaBounds& bounds) {
  if (j == 0) return bounds.centre.value_or("mean");
  return (j > 0 ? "+" : "−") + peopleNumber(std::abs(j) * bounds.step) + "σ";
}

std::optional<SigmaBounds> sigmaBounds(const std::vector<Gap>& gaps, double mean, double sigma) {
  if (gaps.size() < 2 || !(sigma > 0)) return std::nullopt;
  for (const double step : {1.0, 0.5}) {
    const double unit = step * sigma;
    const int first = int(std::lround(((gaps[0].below + gaps[0].above) / 2 - mean) / unit));
    bool all = true;
    for (std::size_t i = 0; i < gaps.size() && all; ++i) {
      const double bound = mean + (first + int(i)) * unit, slack = 1e-9 * std::max(1.0, std::abs(bound));
      all = gaps[i].above - gaps[i].below < unit / 2 && bound >= gaps[i].below - slack && bound <= gaps[i].above + slack;
    }
    if (all) return SigmaBounds{first, step, mean, std::nullopt};
  }
  return std::nullopt;
}

// Classes centred on a value other than the mean have their bounds a whole σ step apart from it
// ("Centre on" 0: −2σ, −σ, 0, +σ, +2σ around 0), as many on each side (one more on the side the data
// reach further, where the last class runs on to the data's end), the other side's end class within
// a step of its end. The bounds are such when one spacing fits every gap and the centre, the roundest
// number any gap allows for it (as a centre is typed), stands so; at least three bounds, as two
// spaced by σ happen by chance. `lowest` and `highest` are the data's ends.
std::optional<SigmaBounds> centredSigmaBounds(const std::vector<Gap>& gaps, double sigma, double lowest,
                                              double highest, const NumberStyle& style) {
  if (gaps.size() < 3 || !(sigma > 0)) return std::nullopt;
  for (const double step : {1.0, 0.5}) {
    const double unit = step * sigma;
    // Where the first bound may lie so that bound i, i steps on, is inside gap i.
    double low = -INFINITY, high = INFINITY;
    bool narrow = true;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      narrow = narrow && gaps[i].above - gaps[i].below < unit / 2;
      low = std::max(low, gaps[i].below - double(i) * unit);
      high = std::min(high, gaps[i].above - double(i) * unit);
    }
    const double slack = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
    if (!narrow || !(low <= high + slack)) continue;
    std::size_t at = 0;
    double centre = 0;
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      int decimals = 0;
      const double from = low + double(i) * unit, to = high + double(i) * unit;
      const double roundest = roundestBetween(std::nextafter(from - slack, -INFINITY), to + slack, decimals);
      if (decimals < fewest) fewest = decimals, centre = roundest, at = i;
    }
    const std::size_t below = at, above = gaps.size() - 1 - at;
    if (std::max(below, above) - std::min(below, above) > 1) continue;
    const double lowEnd = low - lowest, highEnd = highest - (low + double(gaps.size() - 1) * unit);
    if ((below <= above && !(lowEnd <= unit + slack)) || (above <= below && !(highEnd <= unit + slack))) continue;
    return SigmaBounds{-int(at), step, centre, trimmed(centre, fewest, style)};
  }
  return std::nullopt;
}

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
  const LabelForm asked = form;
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
  if (asked == LabelForm::Auto && limits.meanAndSigma) {
    const double mean = limits.meanAndSigma->first, sigma = limits.meanAndSigma->second;
    std::optional<SigmaBounds> found = sigmaBounds(gaps, mean, sigma);
    if (!found) {
      double lowest = INFINITY, highest = -INFINITY;
      for (const ClassSpan& span : spans)
        if (!std::isnan(span.min)) lowest = std::min(lowest, span.min), highest = std::max(highest, span.max);
      found = centredSigmaBounds(gaps, sigma, lowest, highest, style);
    }
    if (found) {
      const double unit = found->step * sigma;
      const int decimals = std::clamp(int(std::ceil(-std::log10(unit))) + 1, 0, 15);
      const bool closed = limits.first && limits.last;
      auto valueOf = [&](std::size_t i) { return found->origin + (found->first + int(i)) * unit; };
      // The centre's value as typed ("0", not "0.000"); the other bounds to the decimals of the step.
      auto valueText = [&](double value, bool bound, std::size_t i) {
        return bound && found->centre && found->first + int(i) == 0 ? *found->centre : number(value, decimals);
      };
      for (std::size_t i = 0; i < k; ++i) {
        ClassLabel& label = labels[i];
        label.openBelow = i == 0 && !closed;
        label.openAbove = i + 1 == k && !closed;
        label.inSigma = true;
        label.from = i > 0 ? valueOf(i - 1) : closed ? *limits.first : spans[i].min;
        label.to = i + 1 < k ? valueOf(i) : closed ? *limits.last : spans[i].max;
        const std::string below = sigmaName(found->first + int(i) - 1, *found);
        const std::string above = sigmaName(found->first + int(i), *found);
        const std::string from = valueText(label.from, i > 0, i - 1), to = valueText(label.to, i + 1 < k, i);
        if (i == 0)
          label.label = "< " + above + " (" + to + ")";
        else if (i + 1 == k)
          label.label = "≥ " + below + " (" + from + ")";
        else
          label.label = below + kDash + above + " (" + from + kDash + to + ")";
      }
      return labels;
    }
  }
  // The roundest bound in each gap, a value on it going up ((below, above]) or down ([below, above)):
  // each bound on the side where it needs fewer decimals, up (the LUT's interval rule) when as many.
  std::vector<double> bounds;
  std::vector<bool> down;  // per bound: a value on it belongs to the class below
  std::vector<int> needs;  // per bound: its decimals
  int decimals = 0;
  for (const Gap& gap : gaps) {
    int upNeeds = 0, downNeeds = 0;
    const double up = roundestBetween(gap.below, gap.above, upNeeds);
    const double under = -roundestBetween(-gap.above, -gap.below, downNeeds);
    const bool goesDown = form != LabelForm::Range && form != LabelForm::Integer && downNeeds < upNeeds;
    bounds.push_back(goesDown ? under : up);
    down.push_back(goesDown);
    needs.push_back(goesDown ? downNeeds : upNeeds);
    decimals = std::max(decimals, needs.back());
  }
  // "a – b" reads as a value on a bound going up; any bound that does not, or the form asked, writes
  // every class with its inequalities.
  const bool inequalities = form == LabelForm::Exclusive || std::find(down.begin(), down.end(), true) != down.end();
  // Closed ends (end stops) as they were written, but with no more than two decimals beyond the
  // bounds' (a dragged stop has seven), rounded outward so no value of the end classes falls outside.
  const bool closed = limits.first && limits.last;
  const int endDecimals = closed ? std::min(std::max(decimalsOf(*limits.first), decimalsOf(*limits.last)),
                                            std::max(decimals, 1) + 2)
                                 : decimals;
  const double first = closed ? roundedTo(*limits.first, endDecimals, false) : 0;
  const double last = closed ? roundedTo(*limits.last, endDecimals, true) : 0;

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
    // Each bound with the decimals it needs (a centre of 0 stays "0" beside "2.5"), the closed ends
    // with no more than the most of them.
    const std::string from = trimmed(label.from, i > 0 ? needs[i - 1] : endDecimals, style);
    const std::string to = trimmed(label.to, i + 1 < k ? needs[i] : endDecimals, style);
    // The class holds its lower bound unless a value there belongs below, its upper one where a value
    // there belongs to it or it is the last, closed class.
    const bool holdsFrom = i == 0 || !down[i - 1];
    const bool holdsTo = i + 1 < k ? down[i] : true;
    if (label.openBelow) {
      label.label = (holdsTo ? "≤ " : "< ") + to;
    } else if (label.openAbove) {
      label.label = (holdsFrom ? "≥ " : "> ") + from;
    } else if (!inequalities) {
      label.label = from + kDash + to;
    } else {
      label.label = from + (holdsFrom ? " ≤ x " : " < x ") + (holdsTo ? "≤ " : "< ") + to;
    }
  }
  return labels;
}

}  // namespace tintora
