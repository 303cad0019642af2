#include "editor/range_class_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/numbers.h"

namespace tintora {

ClassData classDataOf(const DataRange& range) {
  std::vector<ClassValue> pairs;
  pairs.reserve(range.distribution().size());
  for (const DataRange::Point& p : range.distribution()) pairs.push_back({shortestDecimalOf(p.value), p.count});
  return ClassData(std::move(pairs));
}

namespace {

// Whether ClassData keeps a point: finite, the count above zero (NaN fails every comparison).
bool kept(const DataRange::Point& p) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  return p.count > 0 && p.count <= kLargest && std::fabs(p.value) <= kLargest;
}

// The points as ClassData keeps them, without making it: the points it keeps, a run of equal values
// as one with their counts added in order. Equal floats are equal shortest decimals, so the values
// are compared as floats and turned into decimals only where read. each(value, count) returns false
// to stop early. False when the kept values do not ascend (ClassData would sort them).
template <class Each>
bool eachKeptValue(const std::vector<DataRange::Point>& points, Each&& each) {
  bool any = false;
  float last = 0;
  double count = 0;
  for (const DataRange::Point& p : points) {
    if (!kept(p)) continue;
    if (any && p.value == last) {
      count += p.count;
      continue;
    }
    if (any) {
      if (p.value < last) return false;
      if (!each(last, count)) return true;
    }
    any = true;
    last = p.value;
    count = p.count;
  }
  if (any) each(last, count);
  return true;
}

double decimalOf(float value) {
  const double d = shortestDecimalOf(value);
  return d == 0 ? 0.0 : d;  // -0 and 0 are one value
}

}  // namespace

ValueHistogram rangeHistogram(const DataRange& range) {
  const std::vector<DataRange::Point>& points = range.distribution();
  // The figures the bins take: objects, ends, and the objects before each value for the quartiles.
  double total = 0;
  float first = 0, last = 0;
  bool any = false;
  if (!eachKeptValue(points, [&](float value, double count) {
        if (!any) first = value;
        any = true;
        last = value;
        total += count;
        return true;
      }))
    return valueHistogram(classDataOf(range));
  if (!any) return {};
  // ClassData::quantile's type 7: the objects at positions lo and hi of each quartile, each the first
  // value whose running count passes the position less one (the last value where none does).
  const double quartiles[2] = {0.25, 0.75};
  double indices[2], positions[4], found[4];
  bool got[4] = {false, false, false, false};
  for (int q = 0; q < 2; ++q) {
    indices[q] = 1 + std::max(total - 1, 0.0) * quartiles[q];
    positions[2 * q] = std::floor(indices[q]) - 1;
    positions[2 * q + 1] = std::ceil(indices[q]) - 1;
  }
  double sum = 0;
  eachKeptValue(points, [&](float value, double count) {
    sum += count;
    for (int k = 0; k < 4; ++k)
      if (!got[k] && sum > positions[k]) {
        got[k] = true;
        found[k] = decimalOf(value);
      }
    return !got[3];  // the last position is the largest
  });
  double quartile[2];
  for (int q = 0; q < 2; ++q) {
    const double index = indices[q];
    const double lo = std::floor(index);
    const double low = got[2 * q] ? found[2 * q] : decimalOf(last);
    const double high = got[2 * q + 1] ? found[2 * q + 1] : decimalOf(last);
    const double h = index - lo;
    quartile[q] = !(index > lo) || high == low ? low : (1 - h) * low + h * high;
  }
  const double min = decimalOf(first), max = decimalOf(last);
  ValueHistogram histogram = emptyHistogram(min, max, freedmanDiaconisBins(min, max, total, quartile[0], quartile[1]));
  const auto binOfValue = [&](float value) { return binOf(histogram, decimalOf(value)); };
  if (!(histogram.width > 0) || !std::all_of(points.begin(), points.end(), kept)) {
    eachKeptValue(points, [&](float value, double count) {
      histogram.counts[static_cast<std::size_t>(binOfValue(value))] += count;
      return true;
    });
    return histogram;
  }
  // Ascending values fill the bins in turn: the first value of each next bin is found by bisection,
  // and the values between are placed by comparing floats alone.
  auto next = points.begin();
  int bin = 0;
  float start = 0;  // the first value past the bin
  bool more = true;
  const auto advance = [&] {
    bin = binOfValue(next->value);
    next =
        std::partition_point(next, points.end(), [&](const DataRange::Point& p) { return binOfValue(p.value) <= bin; });
    more = next != points.end();
    if (more) start = next->value;
  };
  advance();
  eachKeptValue(points, [&](float value, double count) {
    while (more && value >= start) advance();
    histogram.counts[static_cast<std::size_t>(bin)] += count;
    return true;
  });
  return histogram;
}

}  // namespace tintora
