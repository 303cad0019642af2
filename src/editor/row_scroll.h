#pragma once

namespace tintora {

// The row table's scroll figures, in twips: the rows' container grows by one row height per row
// after the second; its top edge is minus the scroll bar's value. The bar is shown only when the
// container is taller than its frame; its maximum is the difference (32-bit, so every row can be
// reached).
class RowScroll {
 public:
  static constexpr int kRowHeight = 300;
  static constexpr int kTwoRowsHeight = 690;
  static constexpr int kFrameHeight = 4320;

  static int containerHeight(int rowCount) { return kTwoRowsHeight + kRowHeight * (rowCount - 2); }

  int containerTop() const { return containerTop_; }
  bool scrollVisible() const { return scrollVisible_; }
  int scrollMax() const { return scrollMax_; }
  int scrollValue() const { return scrollValue_; }

  // After rows were added or removed: the bar's figures for rowCount rows, scrolled back to the top.
  void UpdateScrollBar(int rowCount);
  // The bar's value, kept inside its range; false when the rows did not move.
  bool scrollTo(int value);

 private:
  bool setValue(int value);

  int containerTop_ = -15;
  int scrollMax_ = 0, scrollValue_ = 0;
  bool scrollVisible_ = false;
};

}  // namespace tintora
