#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ramps/ramp.h"

namespace tintora {

// GDAL colour-relief text (gdaldem color-relief): one entry a line, "value R G B [A]" or "value name",
// the value a number, a percentage of the data range ("50%") or "nv" for the no-data colour; fields
// separated by blanks, tabs, commas or colons; "#" starts a comment line. Entries are sorted by value
// as GDAL does (entries at one value keep their order). Alpha is read and dropped.
// A file of percentages only gives a ramp of relative positions (50% is 0.5); in a file that also
// gives values, percentages are values from 0 to 100. Throws RampReadError naming the line.
RampReadResult readGdalColourText(std::string_view bytes);

// The ramp as absolute values, or with options.percent as percentages of options.range (the ramp's
// own first and last stop without it). Hard edges are a hair apart: GDAL blends two entries that
// share a value. The no-data colour goes to "nv". Throws RampWriteError for a table that cannot be
// written.
std::string gdalColourText(const Ramp& ramp, const RampWriteOptions& options);

}  // namespace tintora
