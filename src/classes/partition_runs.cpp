/*
 * Two run costs for partitionRuns, which does the whole search: the squared distance of a run's
 * count from an equal share, and the squared deviations of its values with undersized runs
 * refused.
 */
#include "classes/partition_runs.h"

namespace tintora {

std::vector<std::size_t> equalCountEnds(const ClassData& data, int k) {
  const std::size_t m = data.size();
  if (m == 0) return {};
  k = std::clamp(k, 1, static_cast<int>(m));
  // The share need not be whole: 10 objects in 4 classes give 2.5, so a run holding 4 costs 1.5
  // squared, 2.25.
  const long double share = static_cast<long double>(data.total()) / k;
  return partitionRuns(m, k, [&](std::size_t from, std::size_t to) {
    const long double off = static_cast<long double>(data.countBefore(to)) - data.countBefore(from) - share;
    return off * off;
  });
}

std::vector<std::size_t> naturalBreakEndsWithMinimum(const ClassData& data, int k, double minCount) {
  const std::size_t m = data.size();
  if (m == 0) return {};
  // Weighted sums about the median, so an offset of the data (1e9) costs no digits.
  const long double origin = data.quantile(0.5);
  std::vector<long double> w(m + 1, 0), s(m + 1, 0), q(m + 1, 0);
  for (std::size_t i = 0; i < m; ++i) {
    const long double d = data.value(i) - origin, c = data.count(i);
    w[i + 1] = w[i] + c;
    s[i + 1] = s[i] + c * d;
    q[i + 1] = q[i] + c * d * d;
  }
  return partitionRuns(m, std::clamp(k, 1, static_cast<int>(m)), [&](std::size_t from, std::size_t to) {
    const long double weight = w[to] - w[from];
    // An infinite cost bars the run; when every partition has such a run, partitionRuns returns no
    // ends.
    if (weight < minCount) return std::numeric_limits<long double>::infinity();
    const long double sum = s[to] - s[from];
    const long double cost = q[to] - q[from] - sum * sum / weight;
    return cost > 0 ? cost : 0.0L;
  });
}

}  // namespace tintora
