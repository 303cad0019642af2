#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// The file patterns of the browser's file types, "LUT files" first.
inline constexpr const char* kLutPatterns[] = {"*.lut"};
inline constexpr const char* kRampPatterns[] = {"*.lut", "*.cpt", "*.txt", "*.xml", "*.json"};

// Reads a row's file into a table and a no-data colour. A .lut goes through LoadLut, with its own
// reports; any other ramp file through the ramp readers: its ramp number `ramp` (from 0), percent and
// relative positions placed on `range`, its name (if it has one) in `rampName`. A ramp file that
// cannot be read shows its message (the line that failed) titled "LoadLut" and leaves the table
// empty.
void loadRowFile(const std::string& path, std::size_t ramp, const std::optional<RampRange>& range, LutTable& table,
                 int32_t& noDataColor, std::string& rampName);

// How many rows a file gives: one per ramp it holds (a QGIS style or ParaView list may hold several),
// and one for a .lut or a file that cannot be read (its row shows the failure).
std::size_t rowsOfFile(const std::string& path);

}  // namespace tintora
