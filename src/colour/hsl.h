#pragma once

#include <cstdint>

namespace tintora::modHSL {

// Hue, saturation and luminance on an integer scale whose maximum is 240. The hue circle is 240
// units long (0 red, 40 yellow, 80 green, 120 cyan, 160 blue, 200 magenta); a grey has hue 160.
struct HslColor {
  int16_t hue = 0;         // 0..239
  int16_t saturation = 0;  // 0..240, 0 for greys
  int16_t luminance = 0;   // 0..240, 0 black, 240 white
};

inline constexpr int kHslMax = 240;
inline constexpr int kChannelMax = 255;

// The larger (smaller) of the two; b when they are equal.
int16_t IntMax(int16_t a, int16_t b);
int16_t IntMin(int16_t a, int16_t b);

// These conversions reproduce the dialog's long-standing figures: real divisions with the offsets
// 0.5 and 20 where shown, rounding (halves to even) only at the end. A round trip may move a colour
// by a unit (grey 128 comes back as 129).
HslColor RgbToHsl(int32_t color);
// Components above 255 (only for out-of-range input) are taken as 255, below 0 as 0.
int32_t HslToRgb(const HslColor& hsl);
// One channel of HslToRgb: the ramp between low and high at hue h (any h in -240..480).
double HueToRgb(double low, double high, double h);

// White (0xFFFFFF) on colours of luminance 120 or less, black otherwise: readable text on it.
int32_t ContrastColor(int32_t color);

// Moves the luminance by fraction x 240, capped at 240 (floored at 0). A fraction of 0 or less
// returns the colour itself without converting it.
int32_t Brighten(int32_t color, float fraction);
int32_t Darken(int32_t color, float fraction);

}  // namespace tintora::modHSL
