#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ramps/ramp.h"

namespace tintora {

// The format a file name stands for: .lut, .cpt, .txt (GDAL colour text), .xml (QGIS style),
// .json (ParaView); case ignored.
std::optional<RampFormat> rampFormatFromPath(std::string_view path);
// The format of a name: lut, cpt, gdal, qgis, paraview.
std::optional<RampFormat> rampFormatFromName(std::string_view name);
// The name rampFormatFromName takes.
const char* rampFormatName(RampFormat format);

// The ramps in a file's bytes, each with its positions as the file gives them (absolute, or
// relative for the caller to place). A .lut that fails to load throws RampReadError with its error
// report; the other formats merge a ramp of more than 32767 stops down to that, with a note.
// Nothing is returned from a failed read.
RampReadResult readRampText(RampFormat format, std::string_view bytes);

// The ramp with its relative positions placed on `range` (min + fraction x (max - min), rounded to
// the 32-bit stops evaluation takes, the upper items following); an absolute ramp comes back as it is.
Ramp placedOn(Ramp ramp, const RampRange& range);

// A file's text for the ramp. The .lut form needs the user's decimal separator installed.
std::string rampText(RampFormat format, const Ramp& ramp, const RampWriteOptions& options);

// Reads a file, its format by `format` or else by its name. Throws RampReadError starting with the
// path when it cannot be read.
RampReadResult readRampFile(const std::string& path, std::optional<RampFormat> format);

// Writes the file whole (the old one is replaced only when the new one is complete). Throws
// RampWriteError naming the path.
void writeRampFile(const std::string& path, RampFormat format, const Ramp& ramp, const RampWriteOptions& options);

}  // namespace tintora
