#include "lut/sort.h"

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

void sortWithin(std::vector<double>& a, int32_t lo, int32_t hi, int32_t budget) {
  while (lo < hi) {
    if (hi - lo <= kInsertionSpan) {
      InsertionSortRange(a, lo, hi);
      return;
    }
    if (budget-- <= 0) {
      heapSortRange(a, lo, hi);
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

void InsertionSortRange(std::vector<double>& a, int32_t lo, int32_t hi) {
  for (int32_t i = lo + 1; i <= hi; ++i) {
    const double t = a[i];
    int32_t j = i - 1;
    while (j >= lo && a[j] > t) {
      a[j + 1] = a[j];
      --j;
    }
    a[j + 1] = t;
  }
}

int32_t PartitionRange(std::vector<double>& a, int32_t lo, int32_t hi) {
  const int32_t mid = lo + (hi - lo) / 2;
  const double pivot = a[mid];
  a[mid] = a[lo];
  int32_t i = lo + 1;
  int32_t j = hi;
  for (;;) {
    while (i < j && a[i] < pivot) ++i;
    while (j >= i && a[j] > pivot) --j;
    if (i >= j) break;
    std::swap(a[i], a[j]);
    ++i;
    --j;
  }
  a[lo] = a[j];
  a[j] = pivot;
  return j;
}

}  // namespace tintora
