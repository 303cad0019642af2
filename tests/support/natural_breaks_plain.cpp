/*
 * Finds by dynamic programming the classes with the least total squared deviation from their
 * means. Each row, for c classes, is built from the row for c - 1, and the recorded starts are
 * then followed backwards to give the class ends.
 */
#include "support/natural_breaks_plain.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tintora::testing {

NaturalBreaks plainNaturalBreaks(const ClassData& data, int k) {
  const std::size_t m = data.size();
  if (m == 0) return {};
  // No class may be empty: 12 classes asked of 9 values become 9.
  k = std::clamp(k, 1, static_cast<int>(m));
  // Prefix sums of w, w d and w d^2 with d about the median.
  const double origin = data.quantile(0.5);
  std::vector<long double> weight(m + 1), first(m + 1), second(m + 1);
  for (std::size_t i = 0; i < m; ++i) {
    const long double w = data.count(i), d = static_cast<long double>(data.value(i)) - origin;
    weight[i + 1] = weight[i] + w;
    first[i + 1] = first[i] + w * d;
    second[i + 1] = second[i] + w * d * d;
  }
  // Squared deviation of values [from, to), which must not be empty. For 1, 2, 3 counted once
  // about origin 11: 245 - 27 * 27 / 3 = 2.
  auto cost = [&](std::size_t from, std::size_t to) {
    const long double s = first[to] - first[from];
    const long double c = (second[to] - second[from]) - s * s / (weight[to] - weight[from]);
    // Rounding can leave a tiny negative where the true cost is zero.
    return c > 0 ? c : 0;
  };
  constexpr long double kInfinite = std::numeric_limits<long double>::infinity();
  std::vector<long double> previous(m + 1, kInfinite), current(m + 1);
  for (std::size_t j = 1; j <= m; ++j) previous[j] = cost(0, j);
  NaturalBreaks result;
  result.sdcm.push_back(static_cast<double>(previous[m]));
  // starts[c - 2][j]: where the last of c classes over values [0, j) starts.
  std::vector<std::vector<std::uint32_t>> starts;
  for (int c = 2; c <= k; ++c) {
    std::fill(current.begin(), current.end(), kInfinite);
    std::vector<std::uint32_t>& start = starts.emplace_back(m + 1, 0);
    for (std::size_t j = static_cast<std::size_t>(c); j <= m; ++j) {
      // The c - 1 classes before the split need a value each.
      for (std::size_t i = static_cast<std::size_t>(c - 1); i < j; ++i) {
        const long double v = previous[i] + cost(i, j);
        if (v < current[j]) {
          current[j] = v;
          start[j] = static_cast<std::uint32_t>(i);
        }
      }
    }
    result.sdcm.push_back(static_cast<double>(current[m]));
    std::swap(previous, current);
  }
  result.ends.assign(static_cast<std::size_t>(k), m);
  std::size_t j = m;
  // With nine values in three equal clusters, j goes 9, 6, 3 and the ends are 3, 6, 9.
  for (int c = k; c >= 2; --c) {
    j = starts[static_cast<std::size_t>(c - 2)][j];
    result.ends[static_cast<std::size_t>(c - 2)] = j;
  }
  return result;
}

}  // namespace tintora::testing
