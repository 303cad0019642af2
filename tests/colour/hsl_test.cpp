/*
 * Pins the conversions between packed RGB colours and a hue, saturation, luminance scale to exact
 * integer figures, in both directions. The helpers built on that scale, for contrast, brightening
 * and darkening, are checked with greys, where only luminance matters. The two directions have
 * separate tables because rounding keeps them from being exact inverses: pure red becomes 0, 240,
 * 120 but comes back as 255, 1, 0.
 */
#include "colour/hsl.h"

#include <gtest/gtest.h>

#include "lut/color_eval.h"

namespace tintora::modHSL {

namespace {

struct Rgb {
  int r, g, b;
};
struct Hsl {
  int h, s, l;
};

int32_t colour(Rgb c) {
  return composeColor(c.r, c.g, c.b);
}
int32_t grey(int v) {
  return composeColor(v, v, v);
}

}  // namespace

// Hue runs in 240 steps around the circle, so green is 80 and blue 160. Greys have no hue and must
// report 160 with zero saturation. 255, 0, 1 lies just below red at about 239.8, which rounds to
// 240 and must wrap to 0.
TEST(Hsl, RgbToHslFigures) {
  const struct {
    Rgb in;
    Hsl out;
  } cases[] = {
      {{0, 0, 0}, {160, 0, 0}},         {{255, 255, 255}, {160, 0, 240}}, {{128, 128, 128}, {160, 0, 121}},
      {{192, 192, 192}, {160, 0, 181}}, {{255, 0, 0}, {0, 240, 120}},     {{0, 255, 0}, {80, 240, 120}},
      {{0, 0, 255}, {160, 240, 120}},   {{255, 255, 0}, {40, 240, 120}},  {{0, 255, 255}, {120, 240, 120}},
      {{255, 0, 255}, {200, 240, 120}}, {{255, 0, 1}, {0, 240, 120}},     {{128, 64, 32}, {13, 144, 76}},
      {{10, 200, 100}, {99, 217, 99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b);
    const HslColor hsl = RgbToHsl(colour(c.in));
    EXPECT_EQ(hsl.hue, c.out.h);
    EXPECT_EQ(hsl.saturation, c.out.s);
    EXPECT_EQ(hsl.luminance, c.out.l);
  }
}

TEST(Hsl, HslToRgbFigures) {
  const struct {
    Hsl in;
    Rgb out;
  } cases[] = {
      {{0, 240, 120}, {255, 1, 0}},     {{80, 240, 120}, {0, 255, 1}},      {{0, 0, 120}, {128, 128, 128}},
      {{40, 120, 60}, {96, 96, 32}},    {{200, 100, 200}, {230, 195, 231}}, {{239, 240, 120}, {255, 0, 7}},
      {{160, 0, 121}, {129, 129, 129}}, {{160, 0, 181}, {192, 192, 192}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.h << "," << c.in.s << "," << c.in.l);
    const int32_t rgb = HslToRgb({int16_t(c.in.h), int16_t(c.in.s), int16_t(c.in.l)});
    EXPECT_EQ(rgb, colour(c.out));
  }
}

TEST(Hsl, OutOfRangeInputStaysAColour) {
  // Luminance beyond the scale would overflow a channel; it is held at 255, never spills a byte.
  const int32_t rgb = HslToRgb({0, 240, 300});
  // Luminance 300 scales to 300 * 255 / 240 = 318, more than a byte holds.
  EXPECT_EQ(rgb & ~0xFFFFFF, 0);
  EXPECT_EQ(ColorRed(rgb), 255);
  EXPECT_EQ(HslToRgb({0, 0, 300}), grey(255));
}

// Pure red has luminance exactly 120 and still gets white; grey 129 has 121 and gets black.
TEST(Hsl, ContrastColourSwitchesAbove120) {
  EXPECT_EQ(ContrastColor(colour({255, 0, 0})), 0xFFFFFF);
  EXPECT_EQ(ContrastColor(grey(129)), 0);
  EXPECT_EQ(ContrastColor(0), 0xFFFFFF);
  EXPECT_EQ(ContrastColor(grey(255)), 0);
}

// The figures fit a step of fraction * 240 in luminance: grey 192 has 181, so 0.05 gives 181 + 12
// = 193 and 193 * 255 / 240 = 205, or 169 and 180 when darkening.
TEST(Hsl, BrightenAndDarkenStepsAroundGrey192) {
  const struct {
    float fraction;
    int lighter, darker;
  } cases[] = {{0.05f, 205, 180}, {0.10f, 218, 167}, {0.15f, 231, 154}, {0.20f, 243, 141}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_EQ(Brighten(grey(192), c.fraction), grey(c.lighter));
    EXPECT_EQ(Darken(grey(192), c.fraction), grey(c.darker));
  }
}

TEST(Hsl, BrightnessLimitsAndZeroFraction) {
  // White already has luminance 240, so any step up must stop there.
  EXPECT_EQ(Brighten(grey(255), 0.05f), grey(255));
  EXPECT_EQ(Brighten(grey(255), 1.0f), grey(255));
  EXPECT_EQ(Darken(0, 0.2f), 0);
  EXPECT_EQ(Darken(0, 1.0f), 0);
  // Grey 128 would come back as 129 through the conversion; a zero fraction must not convert.
  EXPECT_EQ(Brighten(grey(128), 0.0f), grey(128));
  EXPECT_EQ(Darken(grey(128), 0.0f), grey(128));
  // A negative fraction counts as zero here and does not darken.
  EXPECT_EQ(Brighten(grey(128), -0.1f), grey(128));
  // A fraction too small to move the luminance still converts.
  EXPECT_EQ(Brighten(grey(128), 0.0001f), grey(129));
}

TEST(Hsl, IntMaxAndIntMin) {
  EXPECT_EQ(IntMax(3, 7), 7);
  EXPECT_EQ(IntMax(7, 3), 7);
  EXPECT_EQ(IntMin(3, 7), 3);
  EXPECT_EQ(IntMin(-5, 2), -5);
  EXPECT_EQ(IntMax(4, 4), 4);
  EXPECT_EQ(IntMin(4, 4), 4);
}

TEST(Hsl, EveryColourMapsIntoRange) {
  // The whole cube on a coarse grid: hue always 0..239, saturation and luminance 0..240.
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 15)
      for (int b = 0; b <= 255; b += 15) {
        const HslColor hsl = RgbToHsl(composeColor(r, g, b));
        // ASSERT stops at the first bad colour instead of reporting up to 5832 of them.
        ASSERT_TRUE(hsl.hue >= 0 && hsl.hue <= 239) << r << "," << g << "," << b;
        ASSERT_TRUE(hsl.saturation >= 0 && hsl.saturation <= 240) << r << "," << g << "," << b;
        ASSERT_TRUE(hsl.luminance >= 0 && hsl.luminance <= 240) << r << "," << g << "," << b;
      }
}

}  // namespace tintora::modHSL
