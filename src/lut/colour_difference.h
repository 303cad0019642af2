#pragma once

#include <cstdint>

namespace tintora {

// CIE L*a*b* under the D65 white of sRGB (2° observer).
struct LabColour {
  double L = 0;
  double a = 0;
  double b = 0;
};

// An 8-bit sRGB colour (channels 0..255) in L*a*b*, through the IEC 61966-2-1 transfer curve.
LabColour labFromSrgb(double red, double green, double blue);
// The same for a COLORREF (0x00BBGGRR); the high byte is ignored.
LabColour labFromColor(int32_t color);

// CIE L* (0..100) of a COLORREF: what colour-vision and lightness checks compare.
double cieLightness(int32_t color);

// The CIEDE2000 colour difference with kL = kC = kH = 1 (Sharma, Wu and Dalal's formulation:
// hue means and differences taken on the circle, zero chroma giving a zero hue).
double ciede2000(const LabColour& first, const LabColour& second);
double ciede2000(int32_t firstColor, int32_t secondColor);

}  // namespace tintora
