/*
 * Converts packed colours to hue, saturation and luminance and back, and builds on that to pick a
 * text colour and to lighten or darken. HslToRgb derives two ramp ends and asks HueToRgb for each
 * channel, a third of the circle apart. Brighten and Darken convert, shift the luminance and
 * convert back.
 */
#include "colour/hsl.h"

#include <algorithm>

#include "lut/color_eval.h"
#include "util/numbers.h"

namespace tintora::modHSL {

namespace {

constexpr double kHueSixth = 40;
constexpr double kHueThird = 80;
constexpr double kHueHalf = 120;
constexpr double kHueTwoThirds = 160;
constexpr double kGreyHue = 160;

int16_t roundTo16(double value) {
  return static_cast<int16_t>(roundHalfEven(value));
}

int channelOf(double rampValue) {
  const double channel = roundHalfEven((rampValue * kChannelMax + 0.5) / kHslMax);
  return static_cast<int>(std::clamp(channel, 0.0, double(kChannelMax)));
}

}  // namespace

int16_t IntMax(int16_t a, int16_t b) {
  return a > b ? a : b;
}
int16_t IntMin(int16_t a, int16_t b) {
  return a < b ? a : b;
}

HslColor RgbToHsl(int32_t color) {
  const int16_t r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
  const int cMax = IntMax(IntMax(r, g), b);
  const int cMin = IntMin(IntMin(r, g), b);
  const int sum = cMax + cMin;
  const double delta = cMax - cMin;

  // Adding kChannelMax amounts to one half. White gives 240.5, and only rounding halves to even
  // keeps it at 240.
  const double lum = (sum * double(kHslMax) + kChannelMax) / (2.0 * kChannelMax);
  double sat = 0;
  double hue = kGreyHue;
  // Greys are skipped because delta, and for black also sum, would be a zero divisor.
  if (cMax != cMin) {
    // The unrounded luminance decides: pure red (120.5) takes the second form.
    sat = lum <= kHueHalf ? (delta * kHslMax + 0.5) / sum : (delta * kHslMax + 0.5) / (2.0 * kChannelMax - sum);
    const double rd = (kHueSixth * (cMax - r) + 0.5) / delta;
    const double gd = (kHueSixth * (cMax - g) + 0.5) / delta;
    const double bd = (kHueSixth * (cMax - b) + 0.5) / delta;
    // Red wins ties: magenta gives about 0 - 40 = -40, which wraps to 200.
    if (r == cMax)
      hue = bd - gd;
    else if (g == cMax)
      hue = kHueThird + rd - bd;
    else
      hue = kHueTwoThirds + gd - rd;
    if (hue < 0) hue += kHslMax;
  }
  HslColor hsl{roundTo16(hue), roundTo16(sat), roundTo16(lum)};
  if (hsl.hue == kHslMax) hsl.hue = 0;  // 239.5 and above close the circle
  return hsl;
}

double HueToRgb(double low, double high, double h) {
  if (h < 0)
    h += kHslMax;
  else if (h > kHslMax)
    h -= kHslMax;
  // Rises over 0..40, stays high to 120, falls until 160, then stays low. The 20 adds half a unit
  // to both slopes.
  if (h < kHueSixth) return low + ((high - low) * h + 20) / kHueSixth;
  if (h < kHueHalf) return high;
  if (h < kHueTwoThirds) return low + ((high - low) * (kHueTwoThirds - h) + 20) / kHueSixth;
  return low;
}

int32_t HslToRgb(const HslColor& hsl) {
  const double h = hsl.hue, s = hsl.saturation, l = hsl.luminance;
  if (hsl.saturation == 0) {
    const int grey = static_cast<int>(std::clamp(roundHalfEven(l * kChannelMax / kHslMax), 0.0, 255.0));
    return composeColor(grey, grey, grey);
  }
  // m2 is the high end, m1 the low one. Hue 0, saturation 240, luminance 120 gives 240 and about
  // 0, hence red 255, green 1 (from the slope's half unit) and blue 0.
  const double m2 = l <= kHueHalf ? (l * (kHslMax + s) + 0.5) / kHslMax : l + s - (l * s + 0.5) / kHslMax;
  const double m1 = 2 * l - m2;
  return composeColor(channelOf(HueToRgb(m1, m2, h + kHueThird)), channelOf(HueToRgb(m1, m2, h)),
                      channelOf(HueToRgb(m1, m2, h - kHueThird)));
}

int32_t ContrastColor(int32_t color) {
  return RgbToHsl(color).luminance <= kHueHalf ? 0xFFFFFF : 0;
}

int32_t Brighten(int32_t color, float fraction) {
  if (fraction <= 0) return color;
  HslColor hsl = RgbToHsl(color);
  // Capped before the cast, so a large fraction cannot overflow 16 bits. Luminance 121 with 0.1
  // becomes 145.
  hsl.luminance = static_cast<int16_t>(std::min(roundHalfEven(double(fraction) * kHslMax + hsl.luminance), 240.0));
  return HslToRgb(hsl);
}

int32_t Darken(int32_t color, float fraction) {
  if (fraction <= 0) return color;
  HslColor hsl = RgbToHsl(color);
  hsl.luminance = static_cast<int16_t>(std::max(roundHalfEven(hsl.luminance - double(fraction) * kHslMax), 0.0));
  return HslToRgb(hsl);
}

}  // namespace tintora::modHSL
