#pragma once

// What the ramp transforms share (ramp_transforms.cpp, ramp_transforms_scale.cpp): the conversions
// between colour forms, the plain table of nodes, and the loosening that keeps a result within the
// stop limit.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ramps/linear_ramp.h"
#include "ramps/ramp_transforms.h"

namespace tintora::transforms {

// Past this many loosenings (a factor of 2 each) the nodes alone are too many.
inline constexpr int kMaxLoosenings = 8;
inline constexpr std::size_t kProgressEvery = 512;

inline UnitRgb unitOf(const ExactColour& c) {
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}
inline ExactColour exactOf(const UnitRgb& c) {
  return {c.red * 255.0, c.green * 255.0, c.blue * 255.0};
}

[[noreturn]] void badParameter(const std::string& why);

// Nodes into stops without tableFromNodes' snapping of near neighbours to edges: a log scale packs
// real stops far closer than a file's edge gap at the low end. A colour held to the next node is a
// "None" stop; of three or more nodes at one position only the first and last count.
LutTable plainTable(const std::vector<RampNode>& nodes);

// How far to loosen after an attempt that passed the stop limit with `nodes` nodes `done` of the way
// through: doubled until the count expected at the end, if the count falls as the tolerance rises,
// would fit.
double nextLoosening(std::size_t nodes, double done);

inline void report(const TransformProgress& progress, std::size_t done, std::size_t total) {
  if (progress && total > 0 && done % kProgressEvery == 0) progress(static_cast<double>(done) / total);
}

// Runs `step` over the items into one output with the tolerances loosened attempt by attempt until
// `finish` makes it a table that fits. An attempt stops once its output has passed `limit`, so a step
// too tight costs no more than one that fits.
template <typename Out, typename Step, typename Finish>
TransformResult withinStopLimit(std::size_t items, const TransformProgress& progress, std::size_t limit, Step step,
                                Finish finish) {
  double looser = 1;
  for (int attempt = 0; attempt <= kMaxLoosenings; ++attempt) {
    Out out;
    double done = 1;  // how much of the ramp the attempt got through
    for (std::size_t k = 0; k < items; ++k) {
      report(progress, k, items);
      if (out.size() > limit) {
        done = static_cast<double>(k) / items;
        break;
      }
      step(k, looser, out);
    }
    if (done >= 1) {
      LutTable table = finish(out);
      if (table.size() <= kMaxTransformStops) return {std::move(table), looser};
    }
    looser *= nextLoosening(out.size(), done);
  }
  throw TransformError(TransformError::Reason::TooManyStops,
                       "the result would need more than " + std::to_string(kMaxTransformStops) + " stops");
}

// Appends the sub-stops (not the ends) of a segment from `a` to `b` whose colour at fraction f is
// colourAt(f).
void appendSubStops(std::vector<RampNode>& nodes, double a, double b,
                    const std::function<ExactColour(double)>& colourAt, const std::function<double(int, int)>& spacing,
                    double looser);

}  // namespace tintora::transforms
