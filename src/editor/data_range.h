#pragma once

#include <cstdint>
#include <vector>

#include "editor/graph_layout.h"

namespace tintora {

// A distinct data value with the number of times it occurs.
struct ValueCount {
  float value;
  float count;
};

// Distinct values grouped from one value per object, in ascending order of value, with the largest
// count.
struct ValueGroups {
  std::vector<ValueCount> groups;
  float maxCount = 0;
};

// Distinct data values, ascending, with the number of objects that carry each: two columns of one
// length, as the values file brings them.
struct OrderedValues {
  std::vector<double> values, counts;
};

// The data the editor colours: the distinct values with their counts, the range they span, the
// largest count and the graph's scale drawn from them (the colour bar shares its horizontal part).
class DataRange {
 public:
  // A point of the distribution drawing: a distinct value and its count.
  struct Point {
    float value, count;
  };
  // The largest count until data arrive.
  static constexpr float kNoCount = -9999999.0f;

  // The built-in sample of the default LUT: 0, 100 and 200 occurring 1, 100 and 50 times.
  static OrderedValues defaultSample();

  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }
  float maxCount() const { return maxCount_; }
  // The distinct data values, ascending (element 0 is value 1).
  const std::vector<float>& dataValues() const { return dataValues_; }
  const std::vector<Point>& distribution() const { return distribution_; }
  const GraphScale& graphScale() const { return graphScale_; }
  // The decimals of the position read-outs: -1 (whole numbers) where the visible range is at least
  // 100 wide, else enough to tell neighbouring distinct values apart (0 to 15).
  int readoutDecimals() const { return readoutDecimals_; }

  // Values with their counts, which become the data values: the range runs from the first value to
  // the last. A value or count past the float range throws RuntimeError(6) before anything changes.
  void takePairs(const OrderedValues& pairs);
  // Grouped values (one value per object, counted): with no group left the range and the vertical scale stay as they
  // were and the distribution is empty.
  void takeGroups(const ValueGroups& grouped);

 private:
  void takeRange(float first, float last);
  void rescale();

  float dataMin_ = 0, dataMax_ = 0, maxCount_ = kNoCount;
  std::vector<float> dataValues_;
  std::vector<Point> distribution_;
  GraphScale graphScale_;
  int readoutDecimals_ = -1;
};

}  // namespace tintora
