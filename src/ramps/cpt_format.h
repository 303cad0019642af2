#pragma once

#include <string>
#include <string_view>

#include "ramps/ramp.h"

namespace tintora {

// GMT colour palette tables (.cpt).
//
// Read: slices "z0 fill z1 fill" with the fill as grey, r/g/b, r g b, #rrggbb, h-s-v, c/m/y/k (percent)
// or a colour name, "-" for a slice left out; "# COLOR_MODEL = hsv" (slices then blend in HSV and are
// sampled into RGB sub-stops); "N" gives the no-data colour; "B" and "F" are read but not kept (outside
// the ramp is no-data); categorical tables "key fill" become a step per key; hinges are plain breaks;
// ";label" and the L/U/B annotation flags are ignored. A gap between slices is no-data.
// Throws RampReadError naming the line on anything else.
RampReadResult readCpt(std::string_view bytes);

// The ramp as slices in the current r/g/b syntax, or with options.oldCpt in the space-separated one
// (hard edges then a hair apart, as older readers average two slices that meet). B, F and N all
// carry the no-data colour. Throws RampWriteError for a table that cannot be written.
std::string cptText(const Ramp& ramp, const RampWriteOptions& options);

}  // namespace tintora
