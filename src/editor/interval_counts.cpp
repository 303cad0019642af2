#include "editor/interval_counts.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "classes/bound_texts.h"
#include "editor/editor_texts.h"
#include "lut/stop_search.h"
#include "util/numbers.h"

namespace tintora {

void IntervalCounts::setData(const std::vector<DataRange::Point>& points) {
  // Values normally arrive ascending and are read in place; else a stable sort of a copy keeps the
  // order of repeats.
  const auto byValue = [](auto& a, auto& b) { return a.value < b.value; };
  std::vector<DataRange::Point> copy;
  if (!std::is_sorted(points.begin(), points.end(), byValue)) {
    copy = points;
    std::stable_sort(copy.begin(), copy.end(), byValue);
  }
  const std::vector<DataRange::Point>& sorted = copy.empty() ? points : copy;
  values_.resize(sorted.size());
  sums_.resize(sorted.size());
  double sum = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    values_[i] = sorted[i].value;
    sum += std::max(0.0f, sorted[i].count);
    sums_[i] = sum;
  }
}

template <class It, class Value>
double IntervalCounts::objectsOfInterval(It stops, std::size_t stopCount, int index, const Value& value) const {
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= stopCount) return 0;
  // The values ascend and so do the intervals holding them: the interval's values are one run, found
  // by two bisections with the evaluation's own rule. Outside the end stops ranks below every
  // interval or above them all.
  const auto rank = [&](float x) -> std::ptrdiff_t {
    if (const auto interval = intervalHolding(stops, stopCount, x, value))
      return static_cast<std::ptrdiff_t>(*interval);
    return x < std::invoke(value, stops[0]) ? -1 : static_cast<std::ptrdiff_t>(stopCount);
  };
  const auto first = std::partition_point(values_.begin(), values_.end(), [&](float x) { return rank(x) < index; });
  const auto end = std::partition_point(first, values_.end(), [&](float x) { return rank(x) <= index; });
  const double before = first == values_.begin() ? 0 : sums_[static_cast<std::size_t>(first - values_.begin()) - 1];
  const double through = end == values_.begin() ? 0 : sums_[static_cast<std::size_t>(end - values_.begin()) - 1];
  return through - before;
}

double IntervalCounts::below(float x, bool inclusive) const {
  const auto end = inclusive ? std::upper_bound(values_.begin(), values_.end(), x)
                             : std::lower_bound(values_.begin(), values_.end(), x);
  const std::size_t n = static_cast<std::size_t>(end - values_.begin());
  return n == 0 ? 0 : sums_[n - 1];
}

double IntervalCounts::inInterval(const std::vector<float>& stops, int index) const {
  return objectsOfInterval(stops.begin(), stops.size(), index, std::identity{});
}

double IntervalCounts::outside(const std::vector<float>& stops) const {
  if (stops.empty()) return total();
  return below(stops.front(), false) + (total() - below(stops.back(), true));
}

double IntervalCounts::inInterval(const StopTable& stops, int index) const {
  const auto& rows = stops.rows();
  return objectsOfInterval(rows.begin(), rows.size(), index, [](const ColorTableRow& row) { return row.GetValue(); });
}

double IntervalCounts::outside(const StopTable& stops) const {
  return outside(std::vector<float>{stops.row(0).GetValue(), stops.row(stops.rowCount() - 1).GetValue()});
}

std::string IntervalCounts::toolTip(const StopTable& stops, int index, char separator) const {
  const bool inside = index >= 0 && index + 1 < stops.rowCount();
  // Stops as the Classes window shows bounds: the float's shortest digits, grouped, one spelling.
  const NumberStyle style{std::string(1, separator), separator == ',' ? "." : ","};
  const std::string where = inside ? boundText(stops.row(index).GetValue(), style) + " to " +
                                         boundText(stops.row(index + 1).GetValue(), style) + ": "
                                   : "Outside the end stops: ";
  return where + objectsText(inside ? inInterval(stops, index) : outside(stops), total(), separator);
}

}  // namespace tintora
