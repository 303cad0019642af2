#include "editor/data_range.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "util/numbers.h"

namespace tintora {

namespace {
constexpr double kWholeNumbersFrom = 100;
constexpr int kMostDecimals = 15;

int decimalsFor(const std::vector<DataRange::Point>& points, double visibleWidth) {
  if (!(visibleWidth < kWholeNumbersFrom)) return -1;
  double gap = HUGE_VAL;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = std::fabs(static_cast<double>(points[i].value) - points[i - 1].value);
    if (d > 0 && d < gap) gap = d;
  }
  // Without two distinct values, a hundredth of the view.
  if (!std::isfinite(gap)) gap = visibleWidth / 100;
  if (!(gap > 0)) return kMostDecimals;
  // A step of exactly 10^-d needs d decimals, even when the float difference falls a hair short.
  const double decimals = std::ceil(-std::log10(gap) - 0.01);
  return static_cast<int>(std::clamp(decimals, 0.0, static_cast<double>(kMostDecimals)));
}
}  // namespace

OrderedValues DataRange::defaultSample() {
  return {{0, 100, 200}, {1, 100, 50}};
}

void DataRange::takePairs(const OrderedValues& pairs) {
  std::vector<Point> points;
  points.reserve(pairs.values.size());
  float maxCount = kNoCount;
  for (std::size_t i = 0; i < pairs.values.size(); ++i) {
    const Point p{toSingle(pairs.values[i]), toSingle(pairs.counts.at(i))};
    maxCount = std::max(maxCount, p.count);
    points.push_back(p);
  }
  dataValues_.clear();
  dataValues_.reserve(points.size());
  for (const Point& p : points) dataValues_.push_back(p.value);
  maxCount_ = maxCount;
  if (!points.empty()) takeRange(points.front().value, points.back().value);
  distribution_ = std::move(points);
  rescale();
}

void DataRange::takeGroups(const ValueGroups& grouped) {
  std::vector<Point> points;
  points.reserve(grouped.groups.size());
  dataValues_.clear();
  dataValues_.reserve(grouped.groups.size());
  for (const ValueCount& g : grouped.groups) {
    points.push_back({g.value, g.count});
    dataValues_.push_back(g.value);
  }
  if (!points.empty()) {
    maxCount_ = grouped.maxCount;
    takeRange(dataValues_.front(), dataValues_.back());
  }
  distribution_ = std::move(points);
  rescale();
}

void DataRange::takeRange(float first, float last) {
  dataMin_ = first;
  dataMax_ = last;
  if (dataMin_ != dataMax_ || !std::isfinite(dataMin_)) return;
  // A single distinct value would give a scale of zero width: widen it to 1 % of the value on each
  // side (one unit around 0), so the value sits between the end stops.
  const double v = dataMin_;
  const double half = v == 0 ? 1.0 : std::fabs(v) * 0.01;
  dataMin_ = static_cast<float>(std::max(v - half, -static_cast<double>(FLT_MAX)));
  dataMax_ = static_cast<float>(std::min(v + half, static_cast<double>(FLT_MAX)));
}

// The range fills the middle of the width with 2.5 % of it as margin on each side; counts grow
// upward with a fifth of the largest count below zero.
void DataRange::rescale() {
  const double range = std::fabs(static_cast<double>(dataMax_) - dataMin_);
  // Counts of zero or less would give the graph no height; such a graph is scaled as if for one.
  const double count = maxCount_ > 0 ? maxCount_ : 1.0;
  graphScale_.left = static_cast<float>(dataMin_ - range * 0.025);
  graphScale_.width = static_cast<float>(range * 1.05);
  if (graphScale_.width == 0) graphScale_.width = 1;
  graphScale_.top = static_cast<float>(count * 1.1);
  graphScale_.height = static_cast<float>(-count * 1.3);
  readoutDecimals_ = decimalsFor(distribution_, graphScale_.width);
}

}  // namespace tintora
