#include "editor/graph_layout.h"

#include <algorithm>
#include <cmath>

namespace tintora {

GraphLayout::GraphLayout(const GraphScale& scale, double clientWidth, double clientHeight, double devicePixelRatio)
    : scale_(scale),
      clientWidth_(std::max(clientWidth, 1.0)),
      clientHeight_(std::max(clientHeight, 1.0)),
      ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1) {}

double GraphLayout::valueAt(double px) const {
  return scale_.left + px * scale_.width / clientWidth_;
}
double GraphLayout::countAt(double py) const {
  return scale_.top + py * scale_.height / clientHeight_;
}

// A zero scale is never set (the editor widens a zero range); it maps everything to the left edge.
double GraphLayout::pixelX(double value) const {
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

int GraphLayout::tabAt(const std::vector<GraphTab>& tabs, double px, double py) const {
  if (py < kTabTop || py >= kTabTop + kTabHeight) return -1;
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
  std::vector<int> order;
  for (int i = static_cast<int>(tabs.size()) - 1; i >= 0 && free > 0; --i) {
    const long first = std::lround(tabRect(tabs[i].center).left * ratio_);
    bool visible = false;
    for (long c = std::max(first, 0L); c < std::min(first + tabColumns, static_cast<long>(columns)); ++c) {
      if (!taken[static_cast<std::size_t>(c)]) {
        taken[static_cast<std::size_t>(c)] = 1;
        --free;
        visible = true;
      }
    }
    if (visible) order.push_back(i);
  }
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace tintora
