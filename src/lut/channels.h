#pragma once

#include <cstdint>

namespace tintora {

// Channels of a COLORREF (0x00BBGGRR), each 0..255 for a valid colour.
inline int16_t ColorRed(int32_t color) {
  return static_cast<int16_t>(color & 255);
}
inline int16_t ColorGreen(int32_t color) {
  return static_cast<int16_t>((color >> 8) & 255);
}
inline int16_t ColorBlue(int32_t color) {
  return static_cast<int16_t>((color & 0xFF0000) / 65536);
}

// r + 256 g + 65536 b, the high byte 0.
inline int32_t composeColor(int red, int green, int blue) {
  return red + 256 * green + 65536 * blue;
}

// The host's encoding: red x 65536 + green x 256 + blue.
inline int32_t toHostColor(int32_t color) {
  return ColorRed(color) * 65536 + ColorGreen(color) * 256 + ColorBlue(color);
}
// And back (also a #rrggbb text's number); bits above the colour are dropped.
inline int32_t fromHostColor(int32_t host) {
  return composeColor((host >> 16) & 255, (host >> 8) & 255, host & 255);
}

}  // namespace tintora
