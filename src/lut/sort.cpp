#include "lut/sort.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tintora {

namespace {

// Ranges of at most this many entries past the first are left to the insertion step.
constexpr int32_t kInsertionSpan = 12;

int32_t depthBudget(int32_t count) {
  int32_t log2 = 0;
  while (count > 1) {
    count >>= 1;
    ++log2;
  }
  return 2 * log2;
}

void siftDown(std::vector<double>& a, int32_t lo, int32_t root, int32_t count) {
  const double item = a[lo + root];
  for (;;) {
    int32_t child = 2 * root + 1;
    if (child >= count) break;
    if (child + 1 < count && a[lo + child] < a[lo + child + 1]) ++child;
    if (!(item < a[lo + child])) break;
    a[lo + root] = a[lo + child];
    root = child;
  }
  a[lo + root] = item;
}

void heapSortRange(std::vector<double>& a, int32_t lo, int32_t hi) {
  const int32_t count = hi - lo + 1;
  for (int32_t root = count / 2 - 1; root >= 0; --root) siftDown(a, lo, root, count);
  for (int32_t end = count - 1; end > 0; --end) {
    std::swap(a[lo], a[lo + end]);
    siftDown(a, lo, 0, end);
  }
}

// Moves the median of three entries (of three medians of three on long ranges, so that shapes such
// as organ-pipe cannot keep picking an extreme) to the middle, where PartitionRange takes its pivot.
void sortThree(double* a, int32_t x, int32_t y, int32_t z) {
  if (a[y] < a[x]) std::swap(a[x], a[y]);
  if (a[z] < a[y]) std::swap(a[y], a[z]);
  if (a[y] < a[x]) std::swap(a[x], a[y]);
}
void medianToMiddle(double* a, int32_t lo, int32_t hi) {
  const int32_t mid = lo + (hi - lo) / 2;
  if (hi - lo > 128) {
    const int32_t s = (hi - lo) / 8;
    sortThree(a, lo, lo + s, lo + 2 * s);
    sortThree(a, mid - s, mid, mid + s);
    sortThree(a, hi - 2 * s, hi - s, hi);
    sortThree(a, lo + s, mid, hi - s);
  } else {
    sortThree(a, lo, mid, hi);
  }
}

// Past the depth bound the middle entry has proved a poor pivot: the medians take over, and a range
// that defeats them too is finished by the heap sort.
void sortByMedians(std::vector<double>& a, int32_t lo, int32_t hi, int32_t budget) {
  while (lo < hi) {
    if (hi - lo <= kInsertionSpan) {
      InsertionSortRange(a, lo, hi);
      return;
    }
    if (budget-- <= 0) {
      heapSortRange(a, lo, hi);
      return;
    }
    medianToMiddle(a.data(), lo, hi);
    const int32_t p = PartitionRange(a, lo, hi);
    if (p - lo <= hi - p) {
      sortByMedians(a, lo, p - 1, budget);
      lo = p + 1;
    } else {
      sortByMedians(a, p + 1, hi, budget);
      hi = p - 1;
    }
  }
}

void sortWithin(std::vector<double>& a, int32_t lo, int32_t hi, int32_t budget) {
  while (lo < hi) {
    if (hi - lo <= kInsertionSpan) {
      InsertionSortRange(a, lo, hi);
      return;
    }
    if (budget-- <= 0) {
      sortByMedians(a, lo, hi, depthBudget(hi - lo + 1));
      return;
    }
    const int32_t p = PartitionRange(a, lo, hi);
    if (p - lo <= hi - p) {
      sortWithin(a, lo, p - 1, budget);
      lo = p + 1;
    } else {
      sortWithin(a, p + 1, hi, budget);
      hi = p - 1;
    }
  }
}

}  // namespace

void SortRange(std::vector<double>& values, int32_t lo, int32_t hi) {
  if (lo >= hi) return;
  assert(lo >= 0 && static_cast<std::size_t>(hi) < values.size() && "SortRange bounds outside the list");
  sortWithin(values, lo, hi, depthBudget(hi - lo + 1));
}

void InsertionSortRange(std::vector<double>& values, int32_t lo, int32_t hi) {
  if (lo >= hi) return;
  double* const first = values.data() + lo;
  double* const last = values.data() + hi;
  for (double* next = first + 1; next <= last; ++next) {
    const double t = *next;
    double* hole = next;
    while (hole > first && hole[-1] > t) {
      *hole = hole[-1];
      --hole;
    }
    *hole = t;
  }
}

int32_t PartitionRange(std::vector<double>& values, int32_t lo, int32_t hi) {
  double* const a = values.data();
  const int32_t mid = lo + (hi - lo) / 2;
  const double pivot = a[mid];
  a[mid] = a[lo];
  double* i = a + lo + 1;
  double* j = a + hi;
  // A scan needs its index test only when nothing stops it before the bound: the last entry stops
  // the first upward scan unless it is below the pivot, and an entry left below the first stops the
  // downward one unless it is above (the first entry itself is still in place at this point).
  if (!(*j < pivot)) {
    while (*i < pivot) ++i;
  } else {
    while (i < j && *i < pivot) ++i;
  }
  if (i > a + lo + 1 || !(a[lo] > pivot)) {
    while (*j > pivot) --j;
  } else {
    while (j >= i && *j > pivot) --j;
  }
  while (i < j) {
    std::swap(*i, *j);
    ++i;
    --j;
    if (i > j) break;
    // The pair just swapped bounds both scans: j[1] is not below the pivot and i[-1] not above it, so
    // the scans stop where the guarded ones would. The upward one may stop past j (at j + 1 at the
    // latest); that ends the loop just as stopping at j would, so it needs no clamp, which on a run of
    // equal values cost a third of the time.
    while (*i < pivot) ++i;
    while (*j > pivot) --j;
  }
  a[lo] = *j;
  *j = pivot;
  return static_cast<int32_t>(j - a);
}

}  // namespace tintora
