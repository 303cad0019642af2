#include "editor/interval_counts.h"

#include <algorithm>
#include <numeric>

#include "editor/editor_texts.h"
#include "util/numbers.h"

namespace tintora {

void IntervalCounts::setData(const std::vector<DataRange::Point>& points) {
  std::vector<DataRange::Point> sorted = points;
  // Values normally arrive ascending; a stable sort keeps that cheap and the order of repeats.
  if (!std::is_sorted(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.value < b.value; }))
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.value < b.value; });
  values_.resize(sorted.size());
  sums_.resize(sorted.size());
  double sum = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    values_[i] = sorted[i].value;
    sum += std::max(0.0f, sorted[i].count);
    sums_[i] = sum;
  }
}

double IntervalCounts::below(float x, bool inclusive) const {
  const auto end = inclusive ? std::upper_bound(values_.begin(), values_.end(), x)
                             : std::lower_bound(values_.begin(), values_.end(), x);
  const std::size_t n = static_cast<std::size_t>(end - values_.begin());
  return n == 0 ? 0 : sums_[n - 1];
}

double IntervalCounts::inInterval(const std::vector<float>& stops, int index) const {
  if (index < 0 || index + 1 >= static_cast<int>(stops.size())) return 0;
  return inInterval(stops[static_cast<std::size_t>(index)], stops[static_cast<std::size_t>(index) + 1], stops.back());
}

double IntervalCounts::inInterval(float from, float to, float lastStop) const {
  // A later stop at the same value takes it: the interval is empty.
  if (!(from < to)) return 0;
  // The last stop's own value has its colour: it closes the interval that reaches it. (A table
  // that is not ascending may give a negative difference: none.)
  return std::max(0.0, below(to, to == lastStop) - below(from, false));
}

double IntervalCounts::outside(const std::vector<float>& stops) const {
  if (stops.empty()) return total();
  return below(stops.front(), false) + (total() - below(stops.back(), true));
}

double IntervalCounts::inInterval(const StopTable& stops, int index) const {
  if (index < 0 || index + 1 >= stops.rowCount()) return 0;
  return inInterval(stops.row(index).GetValue(), stops.row(index + 1).GetValue(),
                    stops.row(stops.rowCount() - 1).GetValue());
}

double IntervalCounts::outside(const StopTable& stops) const {
  return outside(std::vector<float>{stops.row(0).GetValue(), stops.row(stops.rowCount() - 1).GetValue()});
}

std::string IntervalCounts::toolTip(const StopTable& stops, int index, char separator) const {
  const bool inside = index >= 0 && index + 1 < stops.rowCount();
  const std::string where = inside ? singleToText(stops.row(index).GetValue(), separator) + " to " +
                                         singleToText(stops.row(index + 1).GetValue(), separator) + ": "
                                   : "Outside the end stops: ";
  return where + objectsText(inside ? inInterval(stops, index) : outside(stops), total(), separator);
}

}  // namespace tintora
