#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tintora {

// A distinct value and how many objects hold it.
struct ClassValue {
  double value = 0;
  double count = 0;
};

// The data a classification works on: the distinct values ascending, each with its count (> 0), and
// the running sums that the methods weight by. No-data never enters: values that are not finite and
// counts that are not above zero are left out when the data are made.
class ClassData {
 public:
  ClassData() = default;
  // Sorts the pairs, adds the counts of a value that comes more than once, and leaves out non-finite
  // values and counts that are not finite or not above zero (`dropped` counts those pairs).
  explicit ClassData(std::vector<ClassValue> pairs);

  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const std::vector<double>& values() const { return values_; }
  const std::vector<double>& counts() const { return counts_; }
  double value(std::size_t index) const { return values_[index]; }
  double count(std::size_t index) const { return counts_[index]; }
  double min() const { return values_.front(); }
  double max() const { return values_.back(); }
  // Every object: the sum of the counts.
  double total() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // The objects of values [0, end).
  double countBefore(std::size_t end) const { return end == 0 ? 0 : cumulative_[end - 1]; }
  // The pairs left out as no-data.
  std::size_t dropped() const { return dropped_; }

  // The first index whose value is above x.
  std::size_t upperIndex(double x) const;
  // The weighted mean, and the sample standard deviation (n - 1, n the objects; 0 for one object).
  double mean() const;
  double sampleSigma() const;
  // R's quantile type 7 of the values repeated by their counts (p in 0..1): the position
  // (n - 1) p between the order statistics, interpolated linearly. Counts need not be whole: the
  // i-th object (from 0) is the value whose running count first exceeds i.
  double quantile(double p) const;

 private:
  std::vector<double> values_, counts_, cumulative_;
  std::size_t dropped_ = 0;
};

// A value as the editor and its LUT take it: the double of the 32-bit float's shortest digits; NaN
// for a value beyond the float range (no-data).
double asSingle(double value);

// The data as the editor and its LUT take them: each value as the 32-bit float it is stored as (the
// double of the float's shortest digits), the counts of values that become one float added. Values
// beyond the float range are left out as no-data.
ClassData asSingles(const ClassData& data);

// The note for data that merged as 32-bit floats ("" when none did): how many distinct values became
// how many, so that classes of them are told as what the LUT can tell apart.
std::string singlesNote(std::size_t distinctBefore, std::size_t distinctAfter);

}  // namespace tintora
