/*
 * Shows how a colour looks to a reader with a dichromacy or in a greyscale print. A packed colour
 * is split into channels, made linear, mixed by a 3x3 matrix, then encoded and packed again.
 * Greyscale leaves the matrix out and goes through L* to a single luminance. Mixing has to sit
 * between linearChannel and encodedChannel, because the weights apply to linear light, not to
 * gamma-encoded values.
 */
#include "lut/colour_vision.h"

#include <algorithm>
#include <cmath>

#include "lut/channels.h"
#include "lut/colour_difference.h"

namespace tintora {

namespace {
constexpr Matrix3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Severity 1.0 rows of the published table; each row sums to 1, so white and greys stay.
constexpr Matrix3 kProtanopia = {{{0.152286, 1.052583, -0.204868},  //
                                  {0.114503, 0.786281, 0.099216},
                                  {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix3 kDeuteranopia = {{{0.367322, 0.860646, -0.227968},  //
                                    {0.280085, 0.672501, 0.047413},
                                    {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix3 kTritanopia = {{{1.255528, -0.076749, -0.178779},  //
                                  {-0.078411, 0.930809, 0.147602},
                                  {0.004733, 0.691367, 0.303900}}};
}  // namespace

const char* visionName(Vision vision) {
  switch (vision) {
    case Vision::Protanopia: return "Protanopia";
    case Vision::Deuteranopia: return "Deuteranopia";
    case Vision::Tritanopia: return "Tritanopia";
    case Vision::Greyscale: return "Greyscale";
    default: return "Normal vision";
  }
}

// The reference is to a constant with static lifetime, so callers may keep it.
const Matrix3& deficiencyMatrix(Vision vision) {
  switch (vision) {
    case Vision::Protanopia: return kProtanopia;
    case Vision::Deuteranopia: return kDeuteranopia;
    case Vision::Tritanopia: return kTritanopia;
    default: return kIdentity;
  }
}

double linearChannel(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int encodedChannel(double linear) {
  // Simulated colours may leave the gamut by a little: clip before encoding.
  const double c = std::clamp(linear, 0.0, 1.0);
  const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(encoded * 255));
}

int32_t simulateVision(int32_t color, Vision vision) {
  const int red = ColorRed(color), green = ColorGreen(color), blue = ColorBlue(color);
  if (vision == Vision::Normal) return composeColor(red, green, blue);
  if (vision == Vision::Greyscale) {
    // The grey of equal L* has the colour's relative luminance Y in every channel.
    const double lightness = cieLightness(color);
    const double fy = (lightness + 16) / 116;
    // Inverts the L* curve, whose cube and linear toe meet at 8: fy = 24/116 gives about 0.008856,
    // as does 8 * 27 / 24389.
    const double y = lightness > 8 ? fy * fy * fy : lightness * 27.0 / 24389.0;
    const int grey = encodedChannel(y);
    return composeColor(grey, grey, grey);
  }
  const Matrix3& m = deficiencyMatrix(vision);
  const double in[3] = {linearChannel(red), linearChannel(green), linearChannel(blue)};
  int out[3];
  // Each row yields one output channel. Pure red under Protanopia gives linear 0.152286, 0.114503
  // and -0.003882, which encode to 109, 95 and, after clipping, 0.
  for (int row = 0; row < 3; ++row)
    out[row] = encodedChannel(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2]);
  return composeColor(out[0], out[1], out[2]);
}

}  // namespace tintora
