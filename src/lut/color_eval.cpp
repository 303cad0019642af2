/*
 * Prepares a colour table for repeated lookups and holds the slower of the two lookup routes. The
 * constructor converts each stop once, settles what each interval between neighbouring stops
 * gives, and decides whether the table may be searched by bisection. colorAt then relies on those
 * flags, and comes to walk only when the table did not qualify.
 */
#include "lut/color_eval.h"

namespace tintora {

namespace {
// Up to here the channels of every interval (48 bytes each) stay in the faster caches.
constexpr std::size_t kStopsWithChannels = 1024;
}  // namespace

LutEvaluator::LutEvaluator(const LutTable& table, std::vector<float> spans, int32_t noDataColor)
    : noDataColor_(noDataColor) {
  const std::size_t m = table.size();
  values_.resize(m);
  valueOk_.resize(m);
  bool allValues = true;
  for (std::size_t k = 0; k < m; ++k) {
    const auto value = stopValue(table[k]);
    valueOk_[k] = value.has_value();
    values_[k] = value.value_or(0.0f);
    allValues = allValues && value;
  }
  spanCount_ = spans.size();
  intervals_.resize(m > 0 ? m - 1 : 0);
  for (std::size_t k = 0; k + 1 < m; ++k) {
    Interval& in = intervals_[k];
    // Interval k takes spans[k + 1], so a full set of spans has one entry more than the stops.
    in.span = k + 1 < spans.size() ? spans[k + 1] : 0.0f;
    const auto method = stopMethod(table[k]);
    const auto lower = stopColor(table[k]);
    const auto upper = stopColor(table[k + 1]);
    // A method that does not convert is a failure of the evaluation, as is a colour that is read.
    if (!method) {
      in.lower = noDataColor;
    } else if (*method == kNone) {
      in.lower = lower.value_or(noDataColor);
    } else if (*method < kLin || *method > kExpPlus) {
      in.lower = 0;
    } else if (!lower || !upper) {
      in.lower = noDataColor;
    } else {
      in.lower = *lower;
      in.upper = *upper;
      in.method = static_cast<uint8_t>(*method);
      in.blends = true;
    }
  }
  // Leaving ends_ empty is the signal for colorOfInterval to take the colours apart at each
  // lookup.
  if (m <= kStopsWithChannels) {
    ends_.resize(2 * intervals_.size());
    for (std::size_t k = 0; k < intervals_.size(); ++k) {
      ends_[2 * k] = blend::channelsOf(intervals_[k].lower);
      ends_[2 * k + 1] = blend::channelsOf(intervals_[k].upper);
    }
  }
  if (m > 0) {
    lastValue_ = values_[m - 1];
    lastColor_ = stopColor(table[m - 1]).value_or(noDataColor);
  }
  // The bisection route checks neither valueOk_ nor spanCount_, so a table with a bad value or a
  // missing span must not qualify.
  ascending_ = m > 0 && allValues && spans.size() == m + 1;
  for (std::size_t k = 1; ascending_ && k < m; ++k)
    if (!(values_[k - 1] <= values_[k])) ascending_ = false;  // NaN is not ascending
  twoStops_ = ascending_ && m == 2;
}

// Climbs until a stop lies above the value, then steps back one. With stops 0, 5, 3 the value 4
// halts at 5 and uses interval 0; the stop 3 is not reached.
int32_t LutEvaluator::walk(float value) const {
  const std::size_t m = values_.size();
  if (m == 0) return noDataColor_;
  std::size_t i = 0;
  for (;;) {
    if (!valueOk_[i]) return noDataColor_;
    if (value >= values_[i]) {
      if (i == m - 1) return value == values_[i] ? lastColor_ : noDataColor_;
      ++i;
      continue;
    }
    if (i == 0) return noDataColor_;
    --i;
    break;
  }
  if (i + 1 >= spanCount_) return noDataColor_;
  return colorOfInterval(i, value);
}

}  // namespace tintora
