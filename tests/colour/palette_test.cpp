#include "colour/palette.h"

#include <gtest/gtest.h>

#include "colour/hsl.h"

namespace tintora {

TEST(Palette, GreyFrameAlongTheTopAndRightEdges) {
  for (int x = 0; x < kPaletteWidth; ++x) EXPECT_EQ(PaletteColor(x, 0), 0x848484) << x;
  for (int y = 0; y < kPaletteHeight; ++y) EXPECT_EQ(PaletteColor(kPaletteWidth - 1, y), 0x848484) << y;
}

TEST(Palette, HueAcrossLightnessDown) {
  // The middle row holds the pure hues, once around the circle from red back to red.
  int previous = -1;
  for (int x = 0; x < kPaletteWidth - 2; ++x) {
    const modHSL::HslColor hsl = modHSL::RgbToHsl(PaletteColor(x, 37));
    EXPECT_GE(hsl.saturation, 235) << x;
    EXPECT_GT(hsl.hue, previous) << "hue must grow from left to right at column " << x;
    previous = hsl.hue;
  }
  EXPECT_EQ(modHSL::RgbToHsl(PaletteColor(0, 37)).hue, 0);
  EXPECT_EQ(modHSL::RgbToHsl(PaletteColor(kPaletteWidth - 2, 37)).hue, 0);
  // Down a column: near white at the top, darker on every row, black at the bottom.
  EXPECT_GE(modHSL::RgbToHsl(PaletteColor(50, 1)).luminance, 230);
  EXPECT_LT(modHSL::RgbToHsl(PaletteColor(50, 1)).luminance, 240);
  for (int y = 2; y < kPaletteHeight; ++y)
    EXPECT_LT(modHSL::RgbToHsl(PaletteColor(50, y)).luminance, modHSL::RgbToHsl(PaletteColor(50, y - 1)).luminance)
        << y;
  EXPECT_EQ(PaletteColor(50, kPaletteHeight - 1), 0);
  EXPECT_EQ(PaletteColor(-1, 5), 0x848484);
}

}  // namespace tintora
