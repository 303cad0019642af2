#pragma once

#include <cstdint>

#include "lut/channels.h"

namespace tintora::bench {

// The colour of step i of `count` once round the hue circle at full saturation (6 x 255 steps), so a
// ramp of them changes colour in every interval.
inline int32_t hueCircleColour(int i, int count) {
  const int step = (i * 1530) / count;
  const int rise = step % 255, fall = 255 - rise;
  const int sixth = step / 255;
  const int r = sixth == 0 || sixth == 5 ? 255 : sixth == 1 ? fall : sixth == 4 ? rise : 0;
  const int g = sixth == 0 ? rise : sixth == 1 || sixth == 2 ? 255 : sixth == 3 ? fall : 0;
  const int b = sixth == 2 ? rise : sixth == 3 || sixth == 4 ? 255 : sixth == 5 ? fall : 0;
  return composeColor(r, g, b);
}

}  // namespace tintora::bench
