/*
 * Finds, for each column of a bar, the last slice that covers it, and keeps that answer current as
 * the bar changes. build works everything out and records the bar's change count; follow then
 * patches the owners and spans for exactly one later change. When follow returns false it has
 * altered nothing, and the caller has to build again.
 */
#include "editor/slice_columns.h"

#include <algorithm>
#include <cmath>

namespace tintora {

// The edges may come in either order: 7.9 and 2.3 in a width of 6 give columns 2 to 5. Clipping is
// done in double, before the casts, so far-off edges cannot overflow an int.
SliceColumns::Span SliceColumns::floorSpan(double x0, double x1, int width) {
  const double lo = std::floor(std::min(x0, x1)), hi = std::floor(std::max(x0, x1));
  if (hi < 0 || lo >= width || std::isnan(lo) || std::isnan(hi)) return {};
  return {static_cast<int>(std::max(lo, 0.0)), static_cast<int>(std::min(hi, width - 1.0))};
}

void SliceColumns::build(const SlicedBar& bar, int width, const SpanOf& spanOf) {
  const std::vector<BarSlice>& slices = bar.slices();
  change_ = bar.changeCount();
  spans_.resize(slices.size());
  // Every span is stored, even of slices that end up hidden, because follow needs them later.
  // spanOf must stay within the width, as the columns are indexed unchecked.
  for (std::size_t i = 0; i < slices.size(); ++i) spans_[i] = spanOf(slices[i]);
  // Walked from the last slice, each column takes the first that reaches it.
  owner_.assign(static_cast<std::size_t>(std::max(width, 0)), -1);
  // Columns still without a slice; at 0 the remaining, earlier slices are all hidden and the walk
  // stops.
  int left = width;
  for (std::size_t i = slices.size(); i-- > 0 && left > 0;) {
    for (int x = spans_[i].lo; x <= spans_[i].hi; ++x) {
      int& owner = owner_[static_cast<std::size_t>(x)];
      if (owner >= 0) continue;
      owner = static_cast<int>(i);
      --left;
    }
  }
}

bool SliceColumns::follow(const SlicedBar& bar, const SpanOf& spanOf, Changed& changed) {
  const SlicedBar::Change& change = bar.lastChange();
  const std::vector<BarSlice>& slices = bar.slices();
  if (owner_.empty() || change.whole || bar.changeCount() != change_ + 1 ||
      spans_.size() - change.removed + change.added != slices.size())
    return false;
  const int width = static_cast<int>(owner_.size());
  // The columns the slices crossed before or cross now.
  int a = width, b = -1;
  const auto extend = [&](const Span& span) {
    if (span.lo > span.hi) return;
    a = std::min(a, span.lo);
    b = std::max(b, span.hi);
  };
  // Old slices from..end-1 are replaced. With from 3, 2 removed and 3 added, end is 5 and old
  // slice 5 becomes slice 6.
  const std::size_t from = change.from, end = from + change.removed;
  for (std::size_t k = from; k < end; ++k) extend(spans_[k]);
  std::vector<Span> fresh(change.added);
  for (std::size_t k = 0; k < change.added; ++k) extend(fresh[k] = spanOf(slices[from + k]));
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(from), spans_.begin() + static_cast<std::ptrdiff_t>(end));
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(from), fresh.begin(), fresh.end());
  // Columns under a later slice keep it (renumbered); the others among the crossed ones are sought
  // again: the last fresh slice over them, else the earlier one they showed, else an earlier one.
  const int shift = static_cast<int>(change.added) - static_cast<int>(change.removed);
  std::vector<int> again;
  for (int x = 0; x < width; ++x) {
    int& owner = owner_[static_cast<std::size_t>(x)];
    if (owner >= static_cast<int>(end))
      owner += shift;
    else if (x >= a && x <= b)
      again.push_back(x);
  }
  for (int x : again) {
    int& owner = owner_[static_cast<std::size_t>(x)];
    int best = -1;
    for (std::size_t k = change.added; k-- > 0;)
      if (fresh[k].covers(x)) {
        best = static_cast<int>(from + k);
        break;
      }
    // An earlier owner was the last slice over this column, so no other slice before from can beat
    // it. If the owner was a removed slice, the search below has to run.
    if (best < 0 && owner >= 0 && owner < static_cast<int>(from)) best = owner;
    if (best < 0)
      for (std::size_t j = from; j-- > 0;)
        if (spans_[j].covers(x)) {
          best = static_cast<int>(j);
          break;
        }
    owner = best;
  }
  change_ = bar.changeCount();
  changed = {a, b};
  return true;
}

}  // namespace tintora
