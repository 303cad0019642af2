#include "classes/class_data.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "util/numbers.h"

namespace tintora {

ClassData::ClassData(std::vector<ClassValue> pairs) {
  // The pairs kept are gathered at the front of the vector the caller handed over.
  auto keptEnd = pairs.begin();
  for (const ClassValue& pair : pairs) {
    if (std::isfinite(pair.value) && std::isfinite(pair.count) && pair.count > 0)
      *keptEnd++ = pair;
    else
      ++dropped_;
  }
  const std::span<ClassValue> kept(pairs.begin(), keptEnd);
  const auto byValue = [](const ClassValue& a, const ClassValue& b) { return a.value < b.value; };
  // A range's values come in order: the check spares the sort its buffer and its passes.
  if (!std::is_sorted(kept.begin(), kept.end(), byValue)) std::stable_sort(kept.begin(), kept.end(), byValue);
  values_.reserve(kept.size());
  counts_.reserve(kept.size());
  for (const ClassValue& pair : kept) {
    if (!values_.empty() && values_.back() == pair.value) {  // -0 and 0 are one value
      counts_.back() += pair.count;
    } else {
      values_.push_back(pair.value == 0 ? 0.0 : pair.value);
      counts_.push_back(pair.count);
    }
  }
  cumulative_.resize(counts_.size());
  double sum = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) cumulative_[i] = sum += counts_[i];
}

std::size_t ClassData::upperIndex(double x) const {
  return static_cast<std::size_t>(std::upper_bound(values_.begin(), values_.end(), x) - values_.begin());
}

double ClassData::mean() const {
  if (empty()) return 0;
  // About the median, so a large offset costs no digits.
  const double origin = values_[values_.size() / 2];
  long double sum = 0;
  for (std::size_t i = 0; i < size(); ++i) sum += static_cast<long double>(counts_[i]) * (values_[i] - origin);
  return origin + static_cast<double>(sum / total());
}

double ClassData::sampleSigma() const {
  const double n = total();
  if (n <= 1) return 0;
  const double centre = mean();
  long double sum = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    const long double d = static_cast<long double>(values_[i]) - centre;
    sum += counts_[i] * d * d;
  }
  return std::sqrt(static_cast<double>(sum / (n - 1)));
}

double ClassData::quantile(double p) const {
  if (empty()) return 0;
  const double n = total();
  // As R forms it: index = 1 + (n - 1) p, lo = floor(index), hi = ceiling(index), then
  // (1 - h) x[lo] + h x[hi] where x[hi] differs from x[lo].
  const double index = 1 + std::max(n - 1, 0.0) * p;
  const double lo = std::floor(index), hi = std::ceil(index);
  auto object = [&](double position) {  // the position-th object, from 1
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), position - 1);
    return values_[std::min(static_cast<std::size_t>(it - cumulative_.begin()), values_.size() - 1)];
  };
  const double low = object(lo);
  const double high = object(hi);
  if (!(index > lo) || high == low) return low;
  const double h = index - lo;
  return (1 - h) * low + h * high;
}

double asSingle(double value) {
  const float single = static_cast<float>(value);
  return std::isfinite(single) ? shortestDecimalOf(single) : NAN;
}

ClassData asSingles(const ClassData& data) {
  std::vector<ClassValue> pairs;
  pairs.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) pairs.push_back({asSingle(data.value(i)), data.count(i)});
  return ClassData(std::move(pairs));
}

std::string singlesNote(std::size_t distinctBefore, std::size_t distinctAfter) {
  if (distinctAfter >= distinctBefore) return "";
  return std::to_string(distinctBefore) + " distinct values are " + std::to_string(distinctAfter) +
         " as the 32-bit floats a LUT holds: values that become one float are one value, their objects added.";
}

}  // namespace tintora
