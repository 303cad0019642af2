#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace tintora {

// Where a value lies among ascending stops, the one rule that evaluation, the editor's interval
// tooltips and counts, the bars and the fitting share: a value from a stop's value up to (not
// including) the next stop's belongs to that stop's interval; where stops share a value the later of
// them takes it, so the intervals of the earlier ones hold nothing; the last stop's own value belongs
// to the interval that reaches it. `valueAt(k)` gives the value of stop k (from 0).

// How many stops have a value not above x: the index of the first stop above x (count when none
// is). `first` points at the first of `count` stops and `value` gives a stop's value. A NaN is above
// no stop. The bisection is branch-free, its branches depending on the count only, so the
// evaluator's inner loop stays predictable; in a contiguous table, large tables fetch ahead both
// places the next step may look at.
template <std::random_access_iterator It, class Value = std::identity>
std::size_t stopsNotAbove(It first, std::size_t count, float x, const Value& value = {}) {
  It base = first;
  std::size_t n = count;
  for (; n > 64; n -= n / 2) {
    const std::size_t half = n / 2;
#if defined(__GNUC__)
    if constexpr (std::contiguous_iterator<It>) {
      __builtin_prefetch(std::to_address(base + half / 2));
      __builtin_prefetch(std::to_address(base + half + half / 2));
    }
#endif
    base = std::invoke(value, base[half]) <= x ? base + half : base;
  }
  for (; n > 1; n -= n / 2) base = std::invoke(value, base[n / 2]) <= x ? base + n / 2 : base;
  return static_cast<std::size_t>(base - first) + (n == 1 && std::invoke(value, *base) <= x ? 1 : 0);
}

// The interval holding x, numbered from 0 (interval i runs from stop i to stop i + 1); nothing
// below the first stop, above the last, for a NaN, or with fewer than two stops. Where every stop
// shares the last stop's value, that value belongs to interval 0.
template <std::random_access_iterator It, class Value = std::identity>
std::optional<std::size_t> intervalHolding(It first, std::size_t count, float x, const Value& value = {}) {
  if (count < 2) return std::nullopt;
  const std::size_t above = stopsNotAbove(first, count, x, value);
  if (above == 0) return std::nullopt;
  if (above < count) return above - 1;
  if (!(x == std::invoke(value, first[count - 1]))) return std::nullopt;
  // The last stop's own value: the interval that reaches it, below the stops that share it.
  std::size_t last = count - 1;
  while (last > 0 && std::invoke(value, first[last]) == x) --last;
  return last;
}

// Whether any value falls in the interval from a stop at `lower` to the next at `upper`: none when
// the two share a value, the later stop taking it.
constexpr bool intervalHoldsValues(double lower, double upper) {
  return upper != lower;
}

// How far across an interval `width` wide a value `offset` above its lower stop lies (offset / width
// as a 32-bit float). An interval of no width belongs to its later stop: 1.
inline float fractionAcross(double offset, float width) {
  return width != 0.0f ? static_cast<float>(offset / width) : 1.0f;
}

}  // namespace tintora
