#include "editor/graph_layout.h"

#include <algorithm>
#include <cmath>

#include "editor/data_range.h"

namespace tintora {

GraphLayout::GraphLayout(const GraphScale& scale, double clientWidth, double clientHeight, double devicePixelRatio)
    : scale_(scale),
      clientWidth_(std::max(clientWidth, 1.0)),
      clientHeight_(std::max(clientHeight, 1.0)),
      ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1) {}

GraphLayout editorLayout(const DataRange& range, double clientWidth, double clientHeight, double devicePixelRatio,
                         bool logAxis) {
  const GraphLayout linear(range.graphScale(), clientWidth, clientHeight, devicePixelRatio);
  return logAxis && range.dataMin() > 0 ? linear.withLogAxis(range.dataMin(), range.dataMax()) : linear;
}

GraphLayout GraphLayout::withLogAxis(double low, double high) const {
  GraphLayout log = *this;
  log.log_ = true;
  const double a = std::log10(low), b = std::log10(std::max(high, low));
  // One value alone still gets a decade to stand in.
  const double span = b > a ? b - a : 1.0;
  log.logLeft_ = (b > a ? a : a - 0.5) - 0.025 * span;
  log.logWidth_ = 1.05 * span;
  return log;
}

double GraphLayout::valueAt(double px) const {
  if (log_) return std::pow(10.0, logLeft_ + px * logWidth_ / clientWidth_);
  return scale_.left + px * scale_.width / clientWidth_;
}
double GraphLayout::countAt(double py) const {
  return scale_.top + py * scale_.height / clientHeight_;
}

// A zero scale is never set (the editor widens a zero range); pixelX and pixelY map everything to
// the left or top edge then.
double GraphLayout::logPixelX(double value) const {
  return value > 0 ? (std::log10(value) - logLeft_) * clientWidth_ / logWidth_ : -1e7;
}

GraphLayout::Rect GraphLayout::tabRect(float value) const {
  double left = pixelX(value) - kTabWidth / 2;
  // Far-off values are clipped anyway; keep them in a range where the rounding below is exact.
  left = std::clamp(left, -1e6, 1e6);
  left = std::round(left * ratio_) / ratio_;
  return Rect{left, kTabTop, kTabWidth, kTabHeight};
}

// Pixels grow with values when the scale runs left to right, so tabs in ascending order stand in
// ascending order of their left edges and can be searched instead of walked.
bool GraphLayout::ascending(const std::vector<GraphTab>& tabs) const {
  return (log_ || scale_.width > 0) &&
         std::is_sorted(tabs.begin(), tabs.end(),
                        [](const GraphTab& a, const GraphTab& b) { return a.center < b.center; });
}

int GraphLayout::tabAt(const std::vector<GraphTab>& tabs, double px, double py) const {
  if (py < kTabTop || py >= kTabTop + kTabHeight) return -1;
  if (ascending(tabs)) {
    // The last tab whose left edge is at or before px is the topmost candidate; the ones before it
    // end no later than it does.
    const auto after = std::partition_point(tabs.begin(), tabs.end(),
                                            [&](const GraphTab& tab) { return tabRect(tab.center).left <= px; });
    if (after == tabs.begin()) return -1;
    const int i = static_cast<int>(after - tabs.begin()) - 1;
    return tabRect(tabs[static_cast<std::size_t>(i)].center).contains(px, py) ? i : -1;
  }
  for (int i = static_cast<int>(tabs.size()) - 1; i >= 0; --i)
    if (tabRect(tabs[i].center).contains(px, py)) return i;
  return -1;
}

std::vector<int> GraphLayout::paintOrder(const std::vector<GraphTab>& tabs) const {
  return paintOrder(tabs, ascending(tabs), 0, static_cast<long>(std::ceil(clientWidth_ * ratio_)));
}

std::vector<int> GraphLayout::paintOrder(const std::vector<GraphTab>& tabs, bool jump, long fromColumn,
                                         long toColumn) const {
  // Every tab has the same height and top, so a tab is hidden when the device columns it spans are
  // all taken by later tabs. Columns outside the client, or outside the window asked for, count as
  // taken.
  const long columns = static_cast<long>(std::ceil(clientWidth_ * ratio_));
  fromColumn = std::clamp(fromColumn, 0L, columns);
  toColumn = std::clamp(toColumn, fromColumn, columns);
  std::vector<char> taken(static_cast<std::size_t>(toColumn - fromColumn), 0);
  long free = toColumn - fromColumn;
  const long tabColumns = std::lround(kTabWidth * ratio_);
  const auto firstColumn = [&](int i) {
    return std::lround(tabRect(tabs[static_cast<std::size_t>(i)].center).left * ratio_);
  };
  // The first tab of [0, end) whose first column is not below `column`, among ascending tabs.
  const auto firstFrom = [&](int end, long column) {
    int below = 0, above = end;
    while (below < above) {
      const int mid = below + (above - below) / 2;
      if (firstColumn(mid) < column)
        below = mid + 1;
      else
        above = mid;
    }
    return below;
  };
  std::vector<int> order;
  int i = static_cast<int>(tabs.size()) - 1;
  // Ascending tabs that start right of the window cannot reach into it.
  if (jump) i = firstFrom(i + 1, toColumn) - 1;
  while (i >= 0 && free > 0) {
    const long first = firstColumn(i);
    // Ascending, the tabs before this one start no later: none of them reaches the window.
    if (jump && first + tabColumns <= fromColumn) break;
    bool visible = false;
    for (long c = std::max(first, fromColumn); c < std::min(first + tabColumns, toColumn); ++c) {
      if (!taken[static_cast<std::size_t>(c - fromColumn)]) {
        taken[static_cast<std::size_t>(c - fromColumn)] = 1;
        --free;
        visible = true;
      }
    }
    if (visible) order.push_back(i);
    // Among ascending tabs, those that share a later tab's first column are wholly under it: jump
    // past them, so a frame costs the visible columns rather than every one of 32767 tabs.
    i = jump ? firstFrom(i, first) - 1 : i - 1;
  }
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace tintora
