#pragma once

#include <string>
#include <vector>

#include "ramps/ramp.h"

namespace tintora {

// The file patterns of the browser's file types, "LUT files" first.
inline constexpr const char* kLutPatterns[] = {"*.lut"};
inline constexpr const char* kRampPatterns[] = {"*.lut", "*.cpt", "*.txt", "*.xml", "*.json"};

// The ramps of a row's file, read once: one for a .lut, read by LoadLut with its own reports (a
// file that fails keeps what was read before the failure), one per ramp of any other ramp file (a
// QGIS style or ParaView list may hold several), their relative positions left for the fitting to
// place. A ramp file that cannot be read shows its message (the line that failed) titled "LoadLut"
// and gives one empty ramp, whose row shows the failure. Never empty.
std::vector<Ramp> readRowRamps(const std::string& path);

}  // namespace tintora
