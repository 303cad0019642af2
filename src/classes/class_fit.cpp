/*
 * Measures how closely classes follow weighted data, and picks a class count by that measure. Both
 * jobs compare the squared deviations left within the classes with those of all objects together.
 * The measuring runs one routine over the whole data and then over each class's index range, while
 * the count search reads the within-class sums from a table of natural breaks and computes only
 * the total itself.
 */
#include "classes/class_fit.h"

#include <algorithm>
#include <cmath>

#include "classes/natural_breaks.h"

namespace tintora {

FitMeasures fitMeasures(const ClassData& data, const std::vector<ClassInterval>& classes) {
  FitMeasures fit;
  if (data.empty()) return fit;
  // Squared and absolute deviations over values [first, end) about their mean and type-7 median.
  auto deviations = [&](std::size_t first, std::size_t end, long double& squares, long double& absolutes) {
    squares = absolutes = 0;
    if (first >= end) return;
    // Sums run on differences from a value inside the run, so large values lying close together
    // keep their digits. The mean is therefore relative to origin, and the second loop subtracts
    // origin before it.
    const double origin = data.value(first + (end - first) / 2);
    long double weight = 0, sum = 0;
    for (std::size_t i = first; i < end; ++i) {
      weight += data.count(i);
      sum += data.count(i) * static_cast<long double>(data.value(i) - origin);
    }
    const long double mean = sum / weight;
    // The type-7 median of the run: the objects' middle position, interpolated.
    const long double before = data.countBefore(first);
    const long double index = 1 + (weight - 1) * 0.5L;
    auto object = [&](long double position) {
      // Positions count objects from 1, so the target is the number of objects before the wanted
      // one; the search keeps the last value with at most that many before it. Values 10 and 20
      // with counts 1 and 3 give index 2.5, and positions 2 and 3 both land on 20.
      const double target = static_cast<double>(before + position - 1);
      std::size_t lo = first, hi = end;
      while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (data.countBefore(mid) <= target) lo = mid; else hi = mid;
      }
      return data.value(lo);
    };
    const long double flo = std::floor(index), fhi = std::ceil(index);
    const double low = object(flo), high = object(fhi);
    const long double h = index - flo;
    const long double median = (h > 0 && high != low) ? (1 - h) * low + h * high : low;
    for (std::size_t i = first; i < end; ++i) {
      const long double d = static_cast<long double>(data.value(i) - origin) - mean;
      squares += data.count(i) * d * d;
      absolutes += data.count(i) * std::fabs(static_cast<long double>(data.value(i)) - median);
    }
  };
  long double sdam = 0, adam = 0;
  deviations(0, data.size(), sdam, adam);
  long double sdcm = 0, adcm = 0;
  for (const ClassInterval& c : classes) {
    long double s = 0, a = 0;
    deviations(c.first, c.end, s, a);
    sdcm += s;
    adcm += a;
  }
  fit.sdam = static_cast<double>(sdam);
  fit.sdcm = static_cast<double>(sdcm);
  fit.adam = static_cast<double>(adam);
  fit.adcm = static_cast<double>(adcm);
  fit.gvf = sdam > 0 ? static_cast<double>(1 - sdcm / sdam) : 1.0;
  fit.gadf = adam > 0 ? static_cast<double>(1 - adcm / adam) : 1.0;
  return fit;
}

int suggestClassCount(const ClassData& data) {
  NaturalBreaksTable table(data);
  table.extendTo(kSuggestMost);
  return suggestClassCount(data, table);
}

int suggestClassCount(const ClassData& data, const NaturalBreaksTable& table) {
  if (data.size() < 2) return 0;
  const int most = static_cast<int>(std::min<std::size_t>(kSuggestMost, data.size()));
  if (table.classes() < most) return 0;
  const std::vector<double>& sdcm = table.sdcm();
  long double sdam = 0;
  {
    const double mean = data.mean();
    for (std::size_t i = 0; i < data.size(); ++i) {
      const long double d = static_cast<long double>(data.value(i)) - mean;
      sdam += data.count(i) * d * d;
    }
  }
  // Entry k - 1 of sdcm belongs to k classes. With a total of 100, sums of 12 for three classes
  // and 8 for four give 0.88 and 0.92, so the answer is 4.
  for (int k = 2; k <= most; ++k) {
    if (sdam <= 0 || 1 - sdcm[static_cast<std::size_t>(k - 1)] / sdam >= 0.9) return k;
  }
  return most;
}

}  // namespace tintora
