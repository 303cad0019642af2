#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "lut/color_eval.h"

namespace tintora::testing {

// The largest difference of one 8-bit channel between two colours.
inline int channelDistance(int32_t a, int32_t b) {
  return std::max({std::abs(ColorRed(a) - ColorRed(b)), std::abs(ColorGreen(a) - ColorGreen(b)),
                   std::abs(ColorBlue(a) - ColorBlue(b))});
}

}  // namespace tintora::testing
