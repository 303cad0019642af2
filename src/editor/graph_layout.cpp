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

// A zero scale is never set (the editor widens a zero range); it maps everything to the left edge.
double GraphLayout::pixelX(double value) const {
  if (log_) return value > 0 ? (std::log10(value) - logLeft_) * clientWidth_ / logWidth_ : -1e7;
  return scale_.width == 0 ? 0 : (value - scale_.left) * clientWidth_ / scale_.width;
}
double GraphLayout::pixelY(double count) const {
  return scale_.height == 0 ? 0 : (count - scale_.top) * clientHeight_ / scale_.height;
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
  // Every tab has the same height and top, so a tab is hidden when the device columns it spans are
  // all taken by later tabs. Columns outside the client count as taken.
  const int columns = static_cast<int>(std::ceil(clientWidth_ * ratio_));
  std::vector<char> taken(static_cast<std::size_t>(columns), 0);
  int free = columns;
  const int tabColumns = static_cast<int>(std::lround(kTabWidth * ratio_));
  const auto firstColumn = [&](int i) {
    return std::lround(tabRect(tabs[static_cast<std::size_t>(i)].center).left * ratio_);
  };
  // Among ascending tabs, those that share a later tab's first column are wholly under it: jump past
  // them, so a frame costs the visible columns rather than every one of 32767 tabs.
  const bool jump = ascending(tabs);
  std::vector<int> order;
  for (int i = static_cast<int>(tabs.size()) - 1; i >= 0 && free > 0;) {
    const long first = firstColumn(i);
    bool visible = false;
    for (long c = std::max(first, 0L); c < std::min(first + tabColumns, static_cast<long>(columns)); ++c) {
      if (!taken[static_cast<std::size_t>(c)]) {
        taken[static_cast<std::size_t>(c)] = 1;
        --free;
        visible = true;
      }
    }
    if (visible) order.push_back(i);
    if (!jump) {
      --i;
      continue;
    }
    int below = 0, above = i;  // the first tab of [0, i) whose first column is not below `first`
    while (below < above) {
      const int mid = below + (above - below) / 2;
      if (firstColumn(mid) < first)
        below = mid + 1;
      else
        above = mid;
    }
    i = below - 1;
  }
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace tintora
