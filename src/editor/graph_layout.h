#pragma once

#include <cstdint>
#include <vector>

namespace tintora {

class DataRange;

// The user coordinates of a drawing area: the value at its left edge and across its width, the count
// at its top edge and down its height (negative: counts grow upward).
struct GraphScale {
  float left = 0;
  float width = 1;
  float top = 1;
  float height = -1;
};

// One stop's tab in the graph: it stands centred on `center`, filled with `color`; its tooltip is the
// value it was last placed at (design text until the first placement); `sizing` is the west-east
// pointer that grabbing it sets, kept until a press of another button resets it.
struct GraphTab {
  float center = 0;
  float tipValue = 0;
  int32_t color = 0;
  bool placed = false;
  bool sizing = false;
};

// Maps between the graph's user coordinates and its client pixels (logical pixels; the device pixel
// ratio only aligns the tabs to device pixels), and finds tabs under the pointer.
class GraphLayout {
 public:
  // The tabs' designed size and place, in logical pixels (75 x 2265 twips, 120 twips from the top).
  static constexpr double kTabWidth = 5;
  static constexpr double kTabTop = 8;
  static constexpr double kTabHeight = 151;

  struct Rect {
    double left, top, width, height;
    bool contains(double x, double y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  };

  GraphLayout(const GraphScale& scale, double clientWidth, double clientHeight, double devicePixelRatio = 1);

  // The same layout with the value axis on a log scale from low to high (both above 0; a margin of
  // 2.5 % of the decades on either side, as the linear scale has); values at or below 0 lie far off
  // to the left.
  GraphLayout withLogAxis(double low, double high) const;
  bool logAxis() const { return log_; }

  double valueAt(double px) const;
  double countAt(double py) const;
  // Inline: the distribution places 32767 points with them at start-up.
  double pixelX(double value) const {
    if (log_) return logPixelX(value);
    return scale_.width == 0 ? 0 : (value - scale_.left) * clientWidth_ / scale_.width;
  }
  double pixelY(double count) const {
    return scale_.height == 0 ? 0 : (count - scale_.top) * clientHeight_ / scale_.height;
  }

  // The tab standing on value, its left edge on a device pixel.
  Rect tabRect(float value) const;
  // The index of the topmost tab under the point (later tabs lie over earlier ones), or -1.
  int tabAt(const std::vector<GraphTab>& tabs, double px, double py) const;
  // The tabs to paint, bottom first: those that later tabs do not cover completely.
  std::vector<int> paintOrder(const std::vector<GraphTab>& tabs) const;
  // The same within the device columns [fromColumn, toColumn) alone (a repaint of part of the graph),
  // given ascending(tabs), which a caller that knows it need not work out again.
  std::vector<int> paintOrder(const std::vector<GraphTab>& tabs, bool ascending, long fromColumn, long toColumn) const;
  // Whether the tabs stand left to right in their order, so each later tab covers the right part of
  // an earlier one that it overlaps.
  bool ascending(const std::vector<GraphTab>& tabs) const;

 private:
  double logPixelX(double value) const;

  GraphScale scale_;
  double clientWidth_, clientHeight_, ratio_;
  bool log_ = false;
  double logLeft_ = 0, logWidth_ = 1;  // in decades
};

// The layout the graph and the colour bar share: the data's scale over a client area, the value axis
// on a log scale when asked for while the data lie above 0.
GraphLayout editorLayout(const DataRange& range, double clientWidth, double clientHeight, double devicePixelRatio,
                         bool logAxis);

}  // namespace tintora
