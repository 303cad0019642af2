#pragma once

#include <cstdint>
#include <string>

#include "lut/lut_table.h"
#include "ramps/ramp.h"
#include "util/services.h"

namespace tintora {

// The editor's save button: makes sure the folder myLuts exists in the program folder, asks for a
// name and a file type in the save dialog that opens there (the .lut type first), and saves to it
// with LutSaveAs in the chosen type; "All Files" writes by the name's extension, a .lut when it names
// no ramp format. Cancelling the dialog writes nothing and shows nothing. A myLuts that cannot be
// created opens the dialog in the program folder instead.
void cmdSaveFlow(const LutTable& table, int32_t noDataColor, DialogOwner owner, const std::string& recipe = "");

// Saves the LUT to path, first asking "Overwrite <path> ?" when a file is there; Cancel writes
// nothing. A failed write shows one message naming the file and the reason and leaves the old file
// as it was. The other formats
// sample what they cannot say (shaped methods, classes) as the ramp writers do; one that cannot hold
// the table shows why. A .lut gets `recipe` (the classification that placed its stops) beside it, as
// NAME.classes; without one, a recipe left there by an earlier save is removed, as it no longer says
// how this LUT was made.
void LutSaveAs(const std::string& path, const LutTable& table, int32_t noDataColor,
               RampFormat format = RampFormat::Lut, const std::string& recipe = "");

// The save dialog's file types, in the order of its filter.
inline constexpr RampFormat kSaveTypes[] = {RampFormat::Lut, RampFormat::Cpt, RampFormat::Gdal, RampFormat::Qgis,
                                            RampFormat::Paraview};

}  // namespace tintora
