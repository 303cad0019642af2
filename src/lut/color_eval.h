#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "lut/channels.h"
#include "lut/lut_table.h"
#include "lut/stop_search.h"
#include "util/numbers.h"

namespace tintora {

// The shaped fraction for codes 0..4 ("Lin" t, "Log" t^2, "Exp" sqrt t, "Log+" t^4, "Exp+" t^0.3),
// rounded to a 32-bit float. Other codes return t unchanged.
inline float ShapeFraction(uint8_t code, float t) {
  if (code == kLin) return t;  // the common ramp, without the jump
  switch (code) {
    case kLin: return t;
    case kLog: return t * t;  // formed in 32-bit floats
    case kExp: return static_cast<float>(std::sqrt(static_cast<double>(t)));
    case kLogPlus: return static_cast<float>(std::pow(static_cast<double>(t), 4.0));
    case kExpPlus: return static_cast<float>(std::pow(static_cast<double>(t), 0.3));
    default: return t;
  }
}

namespace blend {
// The channels of a colour as the blend reads them.
struct Channels {
  double red, green, blue;
};
inline Channels channelsOf(int32_t color) {
  return {double(ColorRed(color)), double(ColorGreen(color)), double(ColorBlue(color))};
}
// A blended channel lies in 0..255, where adding 2^52 leaves no fraction bits: the addition rounds
// (halves to even, the default mode) and the low bits hold the whole number, as roundHalfEven would.
inline int roundedChannel(double x) {
  return static_cast<int>(std::bit_cast<uint64_t>(x + 4503599627370496.0) & 0x3FF);
}
inline int32_t mix(const Channels& from, const Channels& to, double s) {
  auto channel = [s](double a, double b) { return roundedChannel((1.0 - s) * a + b * s); };
  return composeColor(channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue));
}
}  // namespace blend

// c2 itself when t >= 1, c1 itself when t <= 0 or NaN, else each channel (1 - t) X1 + t X2 rounded
// halves to even.
inline int32_t BlendColor(int32_t c1, int32_t c2, float t) {
  if (t >= 1.0f) return c2;
  if (!(t > 0.0f)) return c1;  // also NaN
  return blend::mix(blend::channelsOf(c1), blend::channelsOf(c2), t);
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
    if (twoStops_) {
      // The default LUT and the commonest ramp: one interval, nothing to search. As below, the
      // last stop's own value has its colour, and a NaN lies in no interval.
      if (value >= lastValue_) return value == lastValue_ ? lastColor_ : noDataColor_;
      if (!(value >= values_[0])) return noDataColor_;
      return colorOfInterval(0, value);
    }
    if (!ascending_) return walk(value);
    // The first stop above the value (the walk stops at the same place); at the last stop's own value
    // its colour, whatever the interval before it gives there.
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

  std::size_t firstAbove(float value) const { return stopsNotAbove(values_.data(), values_.size(), value); }
  int32_t colorOfInterval(std::size_t i, float value) const {  // i numbered from 0
    const Interval& in = intervals_[i];
    if (!in.blends) return in.lower;
    const float t = ShapeFraction(in.method, (value - values_[i]) / in.span);
    if (ends_.empty()) return BlendColor(in.lower, in.upper, t);
    // BlendColor, with the channels taken apart once
    if (t >= 1.0f) return in.upper;
    if (!(t > 0.0f)) return in.lower;
    return blend::mix(ends_[2 * i], ends_[2 * i + 1], t);
  }
  int32_t walk(float value) const;

  std::vector<float> values_;        // the stop values, for the search
  std::vector<Interval> intervals_;  // one per stop but the last
  // The channels of each interval's two colours, for tables small enough that keeping them costs
  // less than taking the colours apart; empty for larger ones.
  std::vector<blend::Channels> ends_;
  std::vector<bool> valueOk_;  // for the walk of a table that is not ascending
  std::size_t spanCount_ = 0;
  float lastValue_ = 0;
  int32_t lastColor_ = 0;  // the colour at the last stop's value
  int32_t noDataColor_ = 0;
  bool ascending_ = false;
  bool twoStops_ = false;  // ascending, of two stops
};

}  // namespace tintora
