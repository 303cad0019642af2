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
// and no-data colour when it read whole; a file that does not (or is larger than any LUT can be) is
// reported titled "LoadLut", removed, and gives false. False without one, or where start.lut is no
// file of its own (a folder stays); a link is read through and removed as the link.
bool takeStartLut(const std::string& programFolder, std::vector<LutEntry>& table, int32_t& noDataColor);
// Removes start.lut unread (as takeStartLut removes it): a run that ends before its editor opens
// still uses it up, so it cannot open a later, unrelated run.
void discardStartLut(const std::string& programFolder);

}  // namespace tintora
