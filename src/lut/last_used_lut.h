#pragma once

#include <string>

namespace tintora {

// The LUT of the last complete export, kept in the program folder's myLuts under this name, so the
// next run and the browser can start from the design the map was coloured with.
inline constexpr const char* kLastUsedLutName = "last.lut";
// The browser's name for it, shown first in its file list.
inline constexpr const char* kLastUsedLutLabel = "Last used";

}  // namespace tintora
