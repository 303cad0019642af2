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

}  // namespace tintora
