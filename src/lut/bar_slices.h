#pragma once

#include <cstdint>
#include <vector>

#include "lut/lut_table.h"

namespace tintora {

// One filled box of a colour bar, in data units along the bar; every box spans the bar's height.
struct BarSlice {
  double left = 0, right = 0;
  int32_t color = 0;
  bool operator==(const BarSlice&) const = default;
};

// How the fraction t = j x (step / width) of step j enters the shape: as a product of 32-bit floats
// (the browser's rows), or held in double and shaped from there ("Log" as j x f x f x j, the editor).
// Where the two differ, a channel differs by at most one step.
enum class StepFraction : uint8_t { Single, Extended };

// What the two bars do differently besides the fraction.
struct BarSlicing {
  StepFraction fraction = StepFraction::Single;
  // The browser's rows show only the range itself: steps wholly beside it are left out (so a segment
  // far wider than the bar costs no more than the bar), a range of zero width is one slice in the last
  // stop's colour, and a segment of zero width draws nothing. The editor's graph shows a margin beside
  // the range: every step is sliced up to the 16-bit count, and a "None" segment is drawn whatever
  // its width.
  bool withinRange = true;
};
inline constexpr BarSlicing kRowBar{StepFraction::Single, true};
inline constexpr BarSlicing kEditorBar{StepFraction::Extended, false};

// The slices that paint a table over the range min..max drawn in 256 steps, in painting order (a
// later slice paints over an earlier one). A segment with a method 0..4 gets one slice per step, from
// step 0 up to its width in steps (rounded halves to even), each in the shaped blend of its two colours
// at the step's start; the last one reaches a step past the segment's end. A "None" segment is one
// slice in its first colour; a segment with any other code, of a negative width or with an item that
// does not convert draws nothing.
std::vector<BarSlice> sliceColorBar(const LutTable& table, double min, double max, const BarSlicing& how);

// The slices of sliceColorBar kept with the place of each segment's slices, so that an edit of a few
// stops reslices only the segments beside them: a drag at 32767 stops redraws two of them.
class SlicedBar {
 public:
  const std::vector<BarSlice>& slices() const { return slices_; }

  // Every segment of the table, as sliceColorBar does.
  void slice(const LutTable& table, double min, double max, const BarSlicing& how);
  // Segments first to last (segment i runs from entry i to entry i + 1) after their entries changed,
  // over the range and the slicing last given; the slices are then those slice() would give. A table
  // of another size, or segments it does not have, are sliced whole.
  void reslice(const LutTable& table, std::size_t first, std::size_t last);

  // What the last slice or reslice changed: slices [from, from + removed) gave way to [from, from +
  // added) (whole: every slice), and how many changes there have been, so a drawing that followed
  // the one before can follow this one alone.
  struct Change {
    bool whole = true;
    std::size_t from = 0, removed = 0, added = 0;
  };
  const Change& lastChange() const { return change_; }
  unsigned long changeCount() const { return changes_; }

 private:
  std::vector<BarSlice> slices_;
  std::vector<std::size_t> starts_;  // segment i's slices begin at starts_[i]; one more for the end
  std::vector<BarSlice> fresh_;      // the resliced segments, kept to spare an allocation per move
  double min_ = 0, max_ = 0;
  BarSlicing how_;
  bool bySegment_ = false;  // false when the slices do not follow the segments (no table, no width)
  Change change_;
  unsigned long changes_ = 0;
};

}  // namespace tintora
