#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "classes/class_data.h"

namespace tintora {

// The leftmost minimum of every row of a totally monotone matrix, by SMAWK (Aggarwal et al. 1987):
// O(rows + columns) entries looked at. Rows are j = first, first + stride, ... (count of them),
// columns the ascending `columns`; entry(j, i) gives the matrix's entry (any type the caller
// compares), better(a, b), for entries of one row with a's column left of b's, says whether b is
// strictly better (an entry that is not allowed never is, and lies right of every allowed one). The
// column of row j goes to at[j]. Total monotonicity: where a column is strictly better than one left
// of it in a row, it is in every row below.
template <typename Entry, typename Better>
void rowMinima(std::size_t first, std::size_t stride, std::size_t count, const std::vector<std::size_t>& columns,
               const Entry& entry, const Better& better, std::vector<std::size_t>& at) {
  if (count == 0 || columns.empty()) return;
  using Value = decltype(entry(first, columns.front()));
  // Reduce to at most `count` columns, where there are more: a column beaten in the row of its place
  // is beaten below it. Each kept column keeps its entry in the row of its place.
  std::vector<std::size_t> kept;
  if (columns.size() <= count) {
    kept = columns;
  } else {
    std::vector<Value> keptEntry;
    kept.reserve(count);
    keptEntry.reserve(count);
    for (std::size_t c : columns) {
      while (!kept.empty() && better(keptEntry.back(), entry(first + (kept.size() - 1) * stride, c))) {
        kept.pop_back();
        keptEntry.pop_back();
      }
      if (kept.size() < count) {
        kept.push_back(c);
        keptEntry.push_back(entry(first + (kept.size() - 1) * stride, c));
      }
    }
  }
  // The odd rows first; each even row's minimum then lies between its neighbours'.
  rowMinima(first + stride, 2 * stride, count / 2, kept, entry, better, at);
  std::size_t t = 0;
  for (std::size_t k = 0; k < count; k += 2) {
    const std::size_t row = first + k * stride;
    const std::size_t stop = k + 1 < count ? at[row + stride] : kept.back();
    std::size_t best = kept[t];
    Value bestEntry = entry(row, best);
    while (kept[t] != stop) {
      ++t;
      Value e = entry(row, kept[t]);
      if (better(bestEntry, e)) {
        best = kept[t];
        bestEntry = e;
      }
    }
    at[row] = best;
  }
}

// The least-cost partition of m ordered items into k non-empty runs, exact by dynamic programming
// over the runs. cost(i, j) is the cost of items [i, j), infinite for a run that is not allowed; it
// must be Monge (cost(a, c) + cost(b, d) <= cost(a, d) + cost(b, c) for a <= b <= c <= d, as any
// convex function of a run's sum is, and as such a cost stays when runs below a least size are
// refused), so each layer's matrix of best starts is totally monotone and rowMinima finds them:
// O(k m). Ties go to the earliest start. Returns the ends of the runs (one past each run's last item,
// the last m); empty when no partition has a finite cost.
template <typename Cost>
std::vector<std::size_t> partitionRuns(std::size_t m, int k, const Cost& cost) {
  using Value = long double;
  constexpr Value kInfinite = std::numeric_limits<Value>::infinity();
  if (m == 0 || k < 1 || static_cast<std::size_t>(k) > m) return {};
  std::vector<Value> previous(m + 1, kInfinite), current(m + 1, kInfinite);
  for (std::size_t j = 1; j <= m; ++j) previous[j] = cost(0, j);
  // starts[(c - 2) * (m + 1) + j]: where the last of c runs ending at j starts.
  std::vector<std::size_t> starts(static_cast<std::size_t>(k > 1 ? k - 1 : 0) * (m + 1), 0);
  std::vector<std::size_t> columns, at(m + 1, 0);
  struct Entry {
    Value value;
    std::size_t i, j;
  };
  // A run of no items, or after a prefix that cannot be split, is never better.
  const auto entry = [&](std::size_t j, std::size_t i) {
    return Entry{i < j ? previous[i] + cost(i, j) : kInfinite, i, j};
  };
  const auto better = [](const Entry& a, const Entry& b) { return b.i < b.j && b.value < a.value; };
  for (int c = 2; c <= k; ++c) {
    const std::size_t first = c == k ? m : static_cast<std::size_t>(c);  // the last layer needs m only
    columns.resize(m - static_cast<std::size_t>(c - 1));
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = static_cast<std::size_t>(c - 1) + i;
    rowMinima(first, 1, m + 1 - first, columns, entry, better, at);
    std::fill(current.begin(), current.end(), kInfinite);
    std::size_t* start = starts.data() + static_cast<std::size_t>(c - 2) * (m + 1);
    for (std::size_t j = first; j <= m; ++j) {
      current[j] = entry(j, at[j]).value;
      start[j] = at[j];
    }
    std::swap(previous, current);
  }
  if (!(previous[m] < kInfinite)) return {};
  std::vector<std::size_t> ends(static_cast<std::size_t>(k), m);
  std::size_t j = m;
  for (int c = k; c >= 2; --c) {
    j = starts[static_cast<std::size_t>(c - 2) * (m + 1) + j];
    ends[static_cast<std::size_t>(c - 2)] = j;
  }
  return ends;
}

// The partition of the ascending distinct values into k runs whose object counts are closest to an
// equal share: the least sum over the runs of (count - N / k)^2. Never fewer than k runs while there
// are k values (k is clamped to 1..m).
std::vector<std::size_t> equalCountEnds(const ClassData& data, int k);

// Natural breaks with at least `minCount` objects in every class: the least squared deviations about
// the class means over the partitions into k runs that all hold that many. Empty when none does.
std::vector<std::size_t> naturalBreakEndsWithMinimum(const ClassData& data, int k, double minCount);

}  // namespace tintora
