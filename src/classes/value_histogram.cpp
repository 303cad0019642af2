/*
 * Turns weighted values into equal-width bins in one pass over the data. The bin count comes from
 * the range, the object total and the quartiles; emptyHistogram then fixes the edges, and addToBin
 * needs them set before it can place a value. A log histogram is the same work done on the
 * logarithms.
 */
#include "classes/value_histogram.h"

#include <algorithm>
#include <cmath>

namespace tintora {

double ValueHistogram::largestCount() const {
  return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

int freedmanDiaconisBins(const ClassData& data) {
  if (data.empty()) return 0;
  return freedmanDiaconisBins(data.min(), data.max(), data.total(), data.quantile(0.25), data.quantile(0.75));
}

int freedmanDiaconisBins(double min, double max, double total, double lowerQuartile, double upperQuartile) {
  const double range = max - min;
  if (!(range > 0)) return ValueHistogram::kMinBins;
  const double iqr = upperQuartile - lowerQuartile;
  // For example, a range of 100 with 1000 objects and an IQR of 20 gives a width of 2 * 20 / 10 =
  // 4, so 25 bins.
  const double width = 2 * iqr / std::cbrt(total);
  // Quartiles that meet make the width zero: as many bins as the graph allows.
  if (!(width > 0)) return ValueHistogram::kMaxBins;
  const double bins = std::ceil(range / width);
  // Clamped while still a double, since a tiny width can give a quotient too large for an int.
  return static_cast<int>(std::clamp(bins, double(ValueHistogram::kMinBins), double(ValueHistogram::kMaxBins)));
}

ValueHistogram valueHistogram(const ClassData& data, bool logScale) {
  if (logScale && !data.empty() && data.min() > 0) {
    std::vector<ClassValue> logs;
    logs.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) logs.push_back({std::log10(data.value(i)), data.count(i)});
    // This call leaves logScale off, so the logs, which may be negative, are binned as plain
    // values.
    ValueHistogram histogram = valueHistogram(ClassData(std::move(logs)));
    histogram.log = true;
    return histogram;
  }
  const int bins = freedmanDiaconisBins(data);
  if (bins == 0) return {};
  ValueHistogram histogram = emptyHistogram(data.min(), data.max(), bins);
  for (std::size_t i = 0; i < data.size(); ++i) addToBin(histogram, data.value(i), data.count(i));
  return histogram;
}

ValueHistogram emptyHistogram(double min, double max, int bins) {
  ValueHistogram histogram;
  if (bins <= 0) return histogram;
  double low = min, high = max;
  if (!(high > low)) {
    // Widened so the bin width, which binOf divides by, is not zero.
    const double half = low == 0 ? 1 : std::fabs(low) * 0.01;
    low -= half;
    high += half;
  }
  histogram.min = low;
  histogram.width = (high - low) / bins;
  histogram.counts.assign(static_cast<std::size_t>(bins), 0);
  return histogram;
}

}  // namespace tintora
