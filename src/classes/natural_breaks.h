#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "classes/class_data.h"

namespace tintora {

// The exact Fisher (1958) / Jenks optimum: the partition of the ascending distinct values into k
// runs with the least sum of squared deviations about each run's weighted mean (SDCM). Dynamic
// programming over the classes, each layer's arg-min by SMAWK over the totally monotone matrix of
// the layer below plus a last run, so O(k m) for m values at most; each layer is worked out for the
// ends the layers above ask for alone (few of them with skewed data). Sums are taken about the
// median in long double, so data offset by 1e9 partition as the unshifted data do; the search
// compares in doubles and, where two candidates lie within their error bounds of each other, in
// long double. Ties go to the earliest split.
struct NaturalBreaks {
  // ends[i]: one past the last value index of class i (ends.back() == m). k is clamped to 1..m.
  std::vector<std::size_t> ends;
  // The least SDCM for 1, 2, ..., k classes (sdcm[j - 1] for j classes): one run gives every count
  // up to k, which "suggest" reads.
  std::vector<double> sdcm;
};
NaturalBreaks naturalBreaks(const ClassData& data, int k);

// The optimum for every k up to the most asked so far, kept for one set of data: asking for a k
// already worked out is a lookup, a larger one adds the layers above the last and works out what
// they ask of the ones below (every count below it comes with it, as "suggest" needs). Not to be
// used from two threads at once.
class NaturalBreaksTable {
 public:
  explicit NaturalBreaksTable(const ClassData& data);
  ~NaturalBreaksTable();
  NaturalBreaksTable(NaturalBreaksTable&&) noexcept;
  NaturalBreaksTable& operator=(NaturalBreaksTable&&) noexcept;

  std::size_t values() const;
  // The most classes worked out (0 without values).
  int classes() const;
  // Works out every count up to k (clamped to 1..values()).
  void extendTo(int k);
  // The optimum for k classes, k clamped to 1..classes(), with the SDCM of 1..k classes.
  NaturalBreaks breaks(int k) const;
  // The least SDCM for 1..classes() classes.
  const std::vector<double>& sdcm() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tintora
