#pragma once

#include <cstdint>

namespace tintora {

// The colour dialog's palette image: hue runs left to right once around the circle (red, yellow,
// green, cyan, blue, magenta, back to red), lightness from near white at the top through the pure
// hues at mid-height to black at the bottom, framed by a grey line along the top and right edges.
inline constexpr int kPaletteWidth = 143;
inline constexpr int kPaletteHeight = 74;
inline constexpr int32_t kPaletteFrameColor = 0x848484;  // grey (132, 132, 132)

// The COLORREF of the palette pixel at (x, y); the frame colour outside the image.
int32_t PaletteColor(int x, int y);

}  // namespace tintora
