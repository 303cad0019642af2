#pragma once

#include <cstdint>
#include <string>

#include "lut/lut_table.h"
#include "util/services.h"

namespace tintora {

// The editor's save button: makes sure the folder myLuts exists in the program folder, asks for a
// name in the save dialog that opens there, and saves to it with LutSaveAs. Cancelling the dialog
// writes nothing and shows nothing. A myLuts that cannot be created opens the dialog in the program
// folder instead.
void cmdSaveFlow(const LutTable& table, int32_t noDataColor, WindowRef owner);

// Saves the LUT to path, first asking "Overwrite <path> ?" when a file is there; Cancel writes
// nothing. A failed write shows its reports and leaves the old file as it was.
void LutSaveAs(const std::string& path, const LutTable& table, int32_t noDataColor);

}  // namespace tintora
