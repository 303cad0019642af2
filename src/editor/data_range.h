#pragma once

#include <cstdint>
#include <vector>

#include "editor/graph_layout.h"
#include "editor/value_grouping.h"
#include "util/cell_table.h"

namespace tintora {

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

  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }
  float maxCount() const { return maxCount_; }
  // The distinct data values, ascending (element 0 is value 1).
  const std::vector<float>& dataValues() const { return dataValues_; }
  const std::vector<Point>& distribution() const { return distribution_; }
  const GraphScale& graphScale() const { return graphScale_; }

  // Rows of value (column 1) and count (column 2): the range runs from the first row's value to the
  // last's; recordValues keeps the values as the data values too. Cells that do not convert throw
  // RuntimeError before anything changes.
  void takePairs(const CellTable& pairs, char decimalSeparator, bool recordValues);
  // Groups from the value grouping: with no group left the range and the vertical scale stay as they
  // were and the distribution is empty.
  void takeGroups(const ValueGroups& grouped);

 private:
  void takeRange(float first, float last);
  void rescale();

  float dataMin_ = 0, dataMax_ = 0, maxCount_ = kNoCount;
  std::vector<float> dataValues_;
  std::vector<Point> distribution_;
  GraphScale graphScale_;
};

}  // namespace tintora
