#pragma once

#include <array>
#include <cstdint>

namespace tintora {

// How a reader sees colours: normal vision, one of the three dichromacies, or a greyscale print.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia,
                                      Vision::Greyscale};
const char* visionName(Vision vision);

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The simulation matrix of a dichromacy at full severity (Machado, Oliveira and Fernandes 2009),
// applied to linear sRGB; the identity for normal vision and greyscale.
const Matrix3& deficiencyMatrix(Vision vision);

// The 8-bit sRGB transfer curve and its inverse (IEC 61966-2-1), channels 0..255 and 0..1.
double linearChannel(int channel);
int encodedChannel(double linear);

// A COLORREF (0x00BBGGRR) as the reader sees it: through the deficiency matrix in linear sRGB,
// clipped to the gamut; for greyscale, the grey of the same CIE L*. Normal vision returns the colour.
int32_t simulateVision(int32_t color, Vision vision);

}  // namespace tintora
