#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintora {

struct LutEntry;

// The exchange's optional third file: a host that wants the editor to open on a LUT writes it into
// the program folder as start.lut (a .lut) before starting Tintora.
inline constexpr const char* kStartLutName = "start.lut";

// The map host's "Recolour…": the last export's LUT (myLuts/last.lut) as start.lut, so the run
// starts from the design the map shows. Nothing happens without a last.lut, or when it cannot be
// copied (the run then starts from the default LUT).
void offerLastUsedLut(const std::string& programFolder);

// Tintora's start-up: reads start.lut and removes it, so it counts for one run. True with the table
// and no-data colour when it read whole; a file that does not is reported titled "LoadLut", removed,
// and gives false. False without one.
bool takeStartLut(const std::string& programFolder, std::vector<LutEntry>& table, int32_t& noDataColor);

}  // namespace tintora
