#pragma once

#include <functional>
#include <vector>

#include "lut/bar_slices.h"

namespace tintora {

// Which slice of a bar each of a row of columns shows: the last one over it, as painting the slices
// in order would. Kept with the columns of every slice, so after a reslice of a few segments (a drag
// step) only the columns those slices crossed are sought again.
class SliceColumns {
 public:
  struct Span {
    int lo = 0, hi = -1;  // columns, none when lo > hi
    bool covers(int x) const { return lo <= x && x <= hi; }
  };
  // The columns a slice covers, clipped to the row (none when it lies beside it).
  using SpanOf = std::function<Span(const BarSlice&)>;
  struct Changed {
    int from = 0, to = -1;  // the columns whose slice may differ, none when from > to
  };

  // Every column over the bar's slices.
  void build(const SlicedBar& bar, int width, const SpanOf& spanOf);
  // Follows the bar's last change when the columns showed the one before (false otherwise: build
  // again); `changed` gets the columns it touched.
  bool follow(const SlicedBar& bar, const SpanOf& spanOf, Changed& changed);
  void clear() { owner_.clear(); }
  // Whether the columns show the bar as it is now.
  bool follows(const SlicedBar& bar) const { return !owner_.empty() && change_ == bar.changeCount(); }
  bool empty() const { return owner_.empty(); }
  int width() const { return static_cast<int>(owner_.size()); }
  // The slice column x shows, -1 none.
  int owner(int x) const { return owner_[static_cast<std::size_t>(x)]; }

  // A span from a slice's two edges in columns: from the floor of the lower to that of the upper,
  // both included (as a filled box covers device columns), within [0, width).
  static Span floorSpan(double x0, double x1, int width);

 private:
  std::vector<int> owner_;
  std::vector<Span> spans_;
  unsigned long change_ = 0;  // the bar's change the columns show
};

}  // namespace tintora
