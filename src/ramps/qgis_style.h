#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ramps/ramp.h"

namespace tintora {

// QGIS style XML: every colorramp of type "gradient" in the file, with its properties in the
// <Option type="Map"> form or the older <prop k v> one; colours "r,g,b,a" with or without QGIS's
// extra ",rgb:..." part; stops "offset;colour[;spec;direction]" joined by ':'; "discrete" ramps as
// steps. Every ramp has relative positions, its offsets (0 to 1). Other ramp types are skipped with
// a note; a gradient that QGIS blends in HSV or HSL is read as RGB with a note.
// Throws RampReadError naming the line and element that failed.
RampReadResult readQgisStyle(std::string_view bytes);

// One gradient ramp in a style file, its offsets relative to options.range (the ramp's own first and
// last stop without it). QGIS has no no-data colour in a ramp: it is not written. Throws
// RampWriteError for a table that cannot be written or that reaches outside the range.
std::string qgisStyleText(const Ramp& ramp, const RampWriteOptions& options);

}  // namespace tintora
