#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "lut/channels.h"
#include "lut/lut_table.h"
#include "util/numbers.h"

namespace tintora {

// The shaped fraction for codes 0..4 ("Lin" t, "Log" t^2, "Exp" sqrt t, "Log+" t^4, "Exp+" t^0.3),
// rounded to a 32-bit float. Other codes return t unchanged.
inline float ShapeFraction(uint8_t code, float t) {
  switch (code) {
    case kLin: return t;
    case kLog: return t * t;  // formed in 32-bit floats
    case kExp: return static_cast<float>(std::sqrt(static_cast<double>(t)));
    case kLogPlus: return static_cast<float>(std::pow(static_cast<double>(t), 4.0));
    case kExpPlus: return static_cast<float>(std::pow(static_cast<double>(t), 0.3));
    default: return t;
  }
}

// c2 itself when t >= 1, c1 itself when t <= 0 or NaN, else each channel (1 - t) X1 + t X2 rounded
// halves to even.
inline int32_t BlendColor(int32_t c1, int32_t c2, float t) {
  if (t >= 1.0f) return c2;
  if (!(t > 0.0f)) return c1;  // also NaN
  const double s = t;
  auto channel = [s](int a, int b) { return static_cast<int>(roundHalfEven((1.0 - s) * a + b * s)); };
  return composeColor(channel(ColorRed(c1), ColorRed(c2)), channel(ColorGreen(c1), ColorGreen(c2)),
                      channel(ColorBlue(c1), ColorBlue(c2)));
}

// The colour at fraction t of an interval whose lower stop has the method code: the shaped blend of
// the two colours for codes 0..4, the lower colour for "None", no colour for any other code.
inline std::optional<int32_t> IntervalColor(int method, int32_t lower, int32_t upper, float t) {
  if (method >= kLin && method <= kExpPlus)
    return BlendColor(lower, upper, ShapeFraction(static_cast<uint8_t>(method), t));
  if (method == kNone) return lower;
  return std::nullopt;
}

// One evaluator for every consumer. It converts the table once; an ascending table is searched by
// binary search over its packed stop values, and any other table is walked from the first entry.
// Any failure (an entry that does not convert, a missing span) gives the no-data colour.
class LutEvaluator {
 public:
  LutEvaluator() = default;
  LutEvaluator(const LutTable& table, std::vector<float> spans, int32_t noDataColor);

  int32_t colorAt(float value) const {
    if (!ascending_) return walk(value);
    // The first stop above the value; the walk stops at the same place, taking the last of equal stops.
    const std::size_t above = firstAbove(value);
    if (above == values_.size()) return value == lastValue_ ? lastColor_ : noDataColor_;
    if (above == 0) return noDataColor_;
    return colorOfInterval(above - 1, value);
  }
  int32_t noDataColor() const { return noDataColor_; }
  bool searchesByBisection() const { return ascending_; }

 private:
  // What an interval gives, worked out once from its two stops.
  struct Interval {
    int32_t lower = 0, upper = 0;  // the colours to blend, or `lower` alone when not `blends`
    float span = 1;
    uint8_t method = 0;
    bool blends = false;
  };

  std::size_t firstAbove(float value) const {
    // A branch-free binary search: the table's size is the only thing the branches depend on.
    const float* base = values_.data();
    std::size_t n = values_.size();
    while (n > 1) {
      const std::size_t half = n / 2;
      base = base[half] <= value ? base + half : base;
      n -= half;
    }
    return static_cast<std::size_t>(base - values_.data()) + (n == 1 && *base <= value ? 1 : 0);
  }
  int32_t colorOfInterval(std::size_t i, float value) const {  // i numbered from 0
    const Interval& in = intervals_[i];
    if (!in.blends) return in.lower;
    const float t = (value - values_[i]) / in.span;
    return BlendColor(in.lower, in.upper, ShapeFraction(in.method, t));
  }
  int32_t walk(float value) const;

  std::vector<float> values_;        // the stop values, for the search
  std::vector<Interval> intervals_;  // one per stop but the last
  std::vector<bool> valueOk_;        // for the walk of a table that is not ascending
  std::size_t spanCount_ = 0;
  float lastValue_ = 0;
  int32_t lastColor_ = 0;  // the colour at the last stop's value
  int32_t noDataColor_ = 0;
  bool ascending_ = false;
};

}  // namespace tintora
