#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "classes/class_data.h"

namespace tintora {

// A histogram of the data weighted by the counts, for data where most values occur once and a graph
// of one dot per distinct value says nothing. Bins of equal width from the smallest to the largest
// value; a value on an inner edge belongs to the bin above it, the largest value to the last bin.
struct ValueHistogram {
  static constexpr int kMinBins = 10;
  static constexpr int kMaxBins = 200;

  double min = 0;              // the first bin's lower edge (its log10 on a log scale)
  double width = 0;            // every bin's width (in log10 on a log scale)
  std::vector<double> counts;  // objects per bin; empty for no data
  bool log = false;            // bins of equal width in log10 of the values

  int bins() const { return static_cast<int>(counts.size()); }
  double lowerEdge(int bin) const {
    const double edge = min + bin * width;
    return log ? std::pow(10.0, edge) : edge;
  }
  double largestCount() const;
};

// The Freedman-Diaconis number of bins for the objects: a width of 2 IQR / n^(1/3), n the objects
// and IQR between the type-7 quartiles of the values repeated by their counts, over the data's range;
// kept between kMinBins and kMaxBins (the most where the quartiles meet). 0 for no data.
int freedmanDiaconisBins(const ClassData& data);
// The same from the data's figures: the smallest and largest value, the objects and the type-7
// quartiles.
int freedmanDiaconisBins(double min, double max, double total, double lowerQuartile, double upperQuartile);
// The bins for values from min to max, their counts zero; then add each value's objects with
// addToBin. No bins for bins 0.
ValueHistogram emptyHistogram(double min, double max, int bins);
// The bin holding value: never falls as the value rises.
inline int binOf(const ValueHistogram& histogram, double value) {
  const double at = std::floor((value - histogram.min) / histogram.width);
  return static_cast<int>(std::clamp(at, 0.0, histogram.bins() - 1.0));
}
inline void addToBin(ValueHistogram& histogram, double value, double count) {
  histogram.counts[static_cast<std::size_t>(binOf(histogram, value))] += count;
}

// The histogram of freedmanDiaconisBins bins. Data of a single value get kMinBins bins over 1 % of
// it on each side (one unit around 0), as the editor shows such data, the value in the middle bin.
// With `logScale` (for a log value axis, data above 0) the same of the values' log10, so every bin
// is as wide on that axis.
ValueHistogram valueHistogram(const ClassData& data, bool logScale = false);

}  // namespace tintora
