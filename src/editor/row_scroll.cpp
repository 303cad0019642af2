#include "editor/row_scroll.h"

#include <algorithm>

namespace tintora {

void RowScroll::UpdateScrollBar(int rowCount) {
  const int height = containerHeight(rowCount);
  if (height > kFrameHeight) {
    scrollMax_ = height - kFrameHeight;
    scrollVisible_ = true;
  } else {
    scrollVisible_ = false;
  }
  // Back to the top also when the bar goes: a hidden bar could not bring scrolled-off rows back.
  setValue(0);
}

bool RowScroll::scrollTo(int value) {
  return setValue(std::clamp(value, 0, scrollVisible_ ? scrollMax_ : 0));
}

bool RowScroll::setValue(int value) {
  if (value == scrollValue_) return false;
  scrollValue_ = value;
  containerTop_ = -value;
  return true;
}

}  // namespace tintora
