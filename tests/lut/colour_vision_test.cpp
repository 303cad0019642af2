/*
 * Pins down how packed 32-bit colours are turned into what a viewer with a given kind of colour
 * vision sees. The deficiency matrices are compared entry by entry with published numbers, then
 * whole colours go through simulateVision and are compared byte for byte. Greyscale is judged by
 * lightness instead, and the curve between 8-bit channels and linear light is checked on its own.
 */
#include "lut/colour_vision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lut/colour_difference.h"

namespace tintora {
namespace {

// Red sits in the low byte, so rgb(0, 0, 255) is 0xFF0000. Each argument must be 0 to 255, since a
// larger one would spill into the next channel.
int32_t rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

// Machado, Oliveira and Fernandes (2009), the severity 1.0 matrices of their table.
TEST(ColourVision, MatricesAreThePublishedOnesAtFullSeverity) {
  const struct {
    Vision vision;
    Matrix3 published;
  } cases[] = {
      {Vision::Protanopia,
       {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
      {Vision::Deuteranopia,
       {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
      {Vision::Tritanopia,
       {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(visionName(c.vision));
    const Matrix3& m = deficiencyMatrix(c.vision);
    for (int r = 0; r < 3; ++r) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(m[r][k], c.published[r][k]) << "row " << r << " column " << k;
        // White is 1 in each linear channel, so a row's sum is the channel white maps to. The
        // first Protanopia row gives 0.152286 + 1.052583 - 0.204868 = 1.000001, hence the 2e-6
        // allowed for six-digit rounding.
        sum += m[r][k];
      }
      EXPECT_NEAR(sum, 1, 2e-6) << "white must stay white";
    }
  }
}

// Pure red picks out a matrix's first column. For Protanopia that is 0.152286, 0.114503 and
// -0.003882 in linear light, which encode to 109, 95 and, clamped, 0.
TEST(ColourVision, SimulatesInLinearSrgb) {
  const struct {
    Vision vision;
    int32_t color, seen;
  } cases[] = {
      {Vision::Protanopia, rgb(255, 0, 0), rgb(109, 95, 0)},
      {Vision::Protanopia, rgb(0, 255, 0), rgb(255, 229, 0)},  // clipped to the gamut
      {Vision::Deuteranopia, rgb(255, 0, 0), rgb(163, 144, 0)},
      {Vision::Deuteranopia, rgb(200, 120, 40), rgb(164, 146, 41)},
      {Vision::Tritanopia, rgb(0, 0, 255), rgb(0, 107, 150)},
      {Vision::Tritanopia, rgb(200, 120, 40), rgb(219, 102, 104)},
      {Vision::Normal, rgb(12, 34, 56) | 0x7F000000, rgb(12, 34, 56)},  // the high byte is no colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(visionName(c.vision)) + " of " + std::to_string(c.color));
    EXPECT_EQ(simulateVision(c.color, c.vision), c.seen);
  }
  // Rows that sum to 1 leave equal channels equal, so a grey must come back exactly, rounding
  // included, even next to black and white.
  for (Vision v : kVisions)
    for (int grey : {0, 1, 60, 128, 254, 255}) {
      SCOPED_TRACE(std::string(visionName(v)) + " grey " + std::to_string(grey));
      EXPECT_EQ(simulateVision(rgb(grey, grey, grey), v), rgb(grey, grey, grey));
    }
}

TEST(ColourVision, GreyscaleKeepsTheLightness) {
  for (int32_t color : {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 0), rgb(20, 90, 200)}) {
    SCOPED_TRACE(color);
    const int32_t grey = simulateVision(color, Vision::Greyscale);
    EXPECT_EQ(grey & 255, (grey >> 8) & 255);
    EXPECT_EQ(grey & 255, (grey >> 16) & 255);
    EXPECT_NEAR(cieLightness(grey), cieLightness(color), 0.5);  // one 8-bit step of grey
  }
  EXPECT_LT(cieLightness(simulateVision(rgb(0, 0, 255), Vision::Greyscale)),
            cieLightness(simulateVision(rgb(255, 255, 0), Vision::Greyscale)));
}

// Matrix products can leave 0 to 1, as 1.052583 does for green under Protanopia, so encoding has
// to clamp as well as invert all 256 channel values.
TEST(ColourVision, TransferCurveRoundTrips) {
  for (int c = 0; c < 256; ++c) EXPECT_EQ(encodedChannel(linearChannel(c)), c);
  EXPECT_DOUBLE_EQ(linearChannel(255), 1);
  EXPECT_EQ(encodedChannel(-0.2), 0);
  EXPECT_EQ(encodedChannel(1.3), 255);
}

}  // namespace
}  // namespace tintora
