#include "lut/bar_slices.h"

#include <algorithm>
#include <cmath>

#include "lut/color_eval.h"
#include "lut/stop_search.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// Within the range a segment never needs more slices than the bar has steps, plus the ones that
// reach past it; the editor's count is a 16-bit integer.
constexpr double kMaxSlicesWithin = 258;
constexpr double kMaxSteps16 = 32767;

// The shaped fraction of step j of a segment whose steps are `fraction` of its width.
float stepShape(uint8_t code, double j, double fraction, StepFraction precision) {
  if (precision == StepFraction::Single) {
    const float t = static_cast<float>(j) * static_cast<float>(fraction);
    return ShapeFraction(code, t);
  }
  if (j == 0) return 0;  // every shape starts at 0
  const double t = j * fraction;
  switch (code) {
    case kLog: return static_cast<float>(j * fraction * fraction * j);
    case kExp: return static_cast<float>(std::sqrt(t));
    case kLogPlus: return static_cast<float>(std::pow(t, 4.0));
    case kExpPlus: return static_cast<float>(std::pow(t, 0.3));
    default: return static_cast<float>(t);
  }
}

// The slices of segment i (from entry i to entry i + 1), appended to out; steps are u wide and the
// bar runs from low to high.
void appendSegment(std::vector<BarSlice>& out, const LutTable& table, std::size_t i, double u, double low, double high,
                   const BarSlicing& how) {
  const LutEntry& a = table[i];
  const LutEntry& b = table[i + 1];
  const auto c1 = stopColor(a), c2 = stopColor(b);
  const auto m = stopMethod(a);
  const double d = b.value - a.value;
  if (!c1 || !c2 || !m || !std::isfinite(a.value) || !std::isfinite(d)) return;
  if (*m == kNone) {
    if (intervalHoldsValues(a.value, b.value) || !how.withinRange) out.push_back({a.value, b.value, *c1});
    return;
  }
  // Two stops at one value enclose nothing to draw (and would divide by zero).
  if (*m < kLin || *m > kExpPlus || !intervalHoldsValues(a.value, b.value) || u == 0) return;
  const double q = d / u;
  // Below one half there is no tie to break: narrow segments, which a table of many stops is made
  // of, need no rounding.
  const double n = q > -0.5 && q < 0.5 ? 0.0 : roundHalfEven(q);
  const double fraction = std::fabs(u / d);
  double first = 0, count = std::min(n, kMaxSteps16);
  if (how.withinRange) {
    // Only the steps that touch the bar; far from zero a step count loses its units, so the count
    // stays bounded all the same.
    first = std::max(0.0, std::floor((low - a.value) / u) - 1);
    const double last = std::min(n, std::ceil((high - a.value) / u) + 1);
    count = std::min(last - first, kMaxSlicesWithin);
  }
  for (double painted = 0; painted <= count; ++painted) {
    const double j = first + painted;
    const int32_t color = BlendColor(*c1, *c2, stepShape(static_cast<uint8_t>(*m), j, fraction, how.fraction));
    out.push_back({a.value + j * u, a.value + (j + 1) * u, color});
  }
}

// The whole range's one slice when it has no width to spread the table along (the rows' bar only).
bool sliceWithoutWidth(std::vector<BarSlice>& out, const LutTable& table, double min, double max,
                       const BarSlicing& how) {
  if (!(std::fabs(max - min) / 256 == 0 && how.withinRange)) return false;
  // Nothing to spread along the bar: show the colour the LUT has at its one value.
  if (auto c = stopColor(table.back())) out.push_back({min, max, *c});
  return true;
}

}  // namespace

std::vector<BarSlice> sliceColorBar(const LutTable& table, double min, double max, const BarSlicing& how) {
  std::vector<BarSlice> slices;
  if (table.empty() || !std::isfinite(min) || !std::isfinite(max)) return slices;
  if (sliceWithoutWidth(slices, table, min, max, how)) return slices;
  const double u = std::fabs(max - min) / 256, low = std::min(min, max), high = std::max(min, max);
  for (std::size_t i = 0; i + 1 < table.size(); ++i) appendSegment(slices, table, i, u, low, high, how);
  return slices;
}

void SlicedBar::slice(const LutTable& table, double min, double max, const BarSlicing& how) {
  slices_.clear();
  starts_.clear();
  change_ = {};
  ++changes_;
  min_ = min;
  max_ = max;
  how_ = how;
  bySegment_ = false;
  if (table.empty() || !std::isfinite(min) || !std::isfinite(max)) return;
  if (sliceWithoutWidth(slices_, table, min, max, how)) return;
  const double u = std::fabs(max - min) / 256, low = std::min(min, max), high = std::max(min, max);
  starts_.reserve(table.size());
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    starts_.push_back(slices_.size());
    appendSegment(slices_, table, i, u, low, high, how);
  }
  starts_.push_back(slices_.size());
  bySegment_ = true;
}

void SlicedBar::reslice(const LutTable& table, std::size_t first, std::size_t last) {
  if (!bySegment_ || table.size() != starts_.size() || first > last || last + 2 > table.size()) {
    slice(table, min_, max_, how_);
    return;
  }
  const double u = std::fabs(max_ - min_) / 256, low = std::min(min_, max_), high = std::max(min_, max_);
  const std::size_t from = starts_[first], to = starts_[last + 1];
  fresh_.clear();
  for (std::size_t i = first; i <= last; ++i) {
    starts_[i] = from + fresh_.size();
    appendSegment(fresh_, table, i, u, low, high, how_);
  }
  const auto begin = slices_.begin() + static_cast<std::ptrdiff_t>(from);
  change_ = {false, from, to - from, fresh_.size()};
  ++changes_;
  if (fresh_.size() == to - from) {
    std::copy(fresh_.begin(), fresh_.end(), begin);
    return;
  }
  slices_.erase(begin, slices_.begin() + static_cast<std::ptrdiff_t>(to));
  slices_.insert(slices_.begin() + static_cast<std::ptrdiff_t>(from), fresh_.begin(), fresh_.end());
  // The later segments' slices moved by the change in count.
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(fresh_.size()) - static_cast<std::ptrdiff_t>(to - from);
  for (std::size_t i = last + 1; i < starts_.size(); ++i)
    starts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(starts_[i]) + shift);
}

}  // namespace tintora
