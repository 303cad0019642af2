#pragma once

#include <string>

namespace tintora {

// The word a browser row says under its bar when its fitted LUT hides the data: the data fill less
// than a tenth of the LUT's range ("the data use 0.3 % of this LUT: Warp fits it to them"), the LUT
// covers less than half of the data's range, or none of it. Empty when the fit shows the data well,
// or when there is no range to compare. `lutLow` and `lutHigh` are the fitted table's end stops.
std::string fitNote(float lutLow, float lutHigh, float dataLow, float dataHigh, char decimalSeparator);

}  // namespace tintora
