#pragma once

#include <string>

namespace tintora {

// A position read-out: with that many decimals (no "-0"), or for decimals -1 the whole number
// (halves to even; beyond the 32-bit range in the runtime's text form); NaN gives "".
std::string positionText(double position, int decimals, char decimalSeparator);

// "1 object" or "12 objects", with the share of the total to one decimal when there is a total:
// "12 objects (3.4 %)".
std::string objectsText(double objects, double total, char decimalSeparator);

}  // namespace tintora
