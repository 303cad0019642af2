#pragma once

#include <string>
#include <vector>

#include "editor/data_range.h"
#include "editor/stop_table.h"
#include "lut/lut_table.h"

namespace tintora {

// How many objects each interval of the stops colours, from the distinct values and their counts:
// a running sum over the values in ascending order, so each count is two bisections. The assignment
// is the evaluation's (lut/stop_search.h): a value from a stop up to (not including) the next stop
// belongs to that stop's interval, where stops share a value the last of them takes it, and the last
// stop's own value belongs to the interval that reaches it. Values below the first or above the last
// stop are outside.
class IntervalCounts {
 public:
  // Counts below zero count as none.
  void setData(const std::vector<DataRange::Point>& points);

  // Every object (the sum of the counts).
  double total() const { return sums_.empty() ? 0 : sums_.back(); }
  // The objects of the interval from stop index to stop index + 1 (stops ascending, index from 0,
  // the last interval ending at stops.size() - 1).
  double inInterval(const std::vector<float>& stops, int index) const;
  // The objects below the first stop or above the last one.
  double outside(const std::vector<float>& stops) const;
  // The same for the editor's stops, and the tooltip of an interval ("0.1 to 0.2: 12 objects
  // (3.4 %)"; index -1: outside the end stops).
  double inInterval(const StopTable& stops, int index) const;
  double outside(const StopTable& stops) const;
  std::string toolTip(const StopTable& stops, int index, char decimalSeparator) const;

 private:
  // The objects of interval index of the stopCount stops from `stops`, their values by `value`.
  template <class It, class Value>
  double objectsOfInterval(It stops, std::size_t stopCount, int index, const Value& value) const;
  // The objects whose value is below x, or (inclusive) not above x.
  double below(float x, bool inclusive) const;

  std::vector<float> values_;  // ascending
  std::vector<double> sums_;   // sums_[i]: the objects of values_[0..i]
};

}  // namespace tintora
