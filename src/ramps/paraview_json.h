#pragma once

#include <string>
#include <string_view>

#include "ramps/ramp.h"

namespace tintora {

// ParaView colour-map presets (JSON): a list of presets or a single one; each with "RGBPoints"
// (x, r, g, b, ... with channels 0 to 1, x absolute) gives a ramp, named by "Name", its no-data
// colour from "NanColor". The "ColorSpace" is read as VTK's colour transfer function blends: "Step"
// as hard steps just above each point, "Lab", "Diverging" and "HSV" sampled into linear stops
// (the sampling tolerance of linear_ramp.h), "Lab/CIEDE2000" as Lab with a note; a space ParaView
// does not know is blended in RGB there, and read so with a note. Presets without
// RGBPoints are skipped with a note. Throws RampReadError naming the line that failed.
RampReadResult readParaviewJson(std::string_view bytes);

// One preset in a list, in the RGB colour space; options.notes hears of sampling made coarser.
// Throws RampWriteError for a table that cannot be written.
std::string paraviewJsonText(const Ramp& ramp, const RampWriteOptions& options = {});

}  // namespace tintora
