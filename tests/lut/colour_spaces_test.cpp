#include "lut/colour_spaces.h"

#include <gtest/gtest.h>

namespace tintora {

namespace {

void expectNear(const UnitRgb& actual, const UnitRgb& expected, double tolerance) {
  EXPECT_NEAR(actual.red, expected.red, tolerance);
  EXPECT_NEAR(actual.green, expected.green, tolerance);
  EXPECT_NEAR(actual.blue, expected.blue, tolerance);
}

}  // namespace

// Published values: CIELAB of the sRGB primaries under D65, Oklab of the same (Ottosson's reference
// implementation), and the conversions back.
TEST(ColourSpaces, ConvertToTheirPublishedValuesAndBack) {
  struct Case {
    UnitRgb rgb;
    LabColour lab;
    OklabColour oklab;
  };
  const Case cases[] = {
      {{1, 0, 0}, {53.2408, 80.0925, 67.2032}, {0.62796, 0.22486, 0.12585}},
      {{0, 1, 0}, {87.7347, -86.1827, 83.1793}, {0.86644, -0.23389, 0.17950}},
      {{0, 0, 1}, {32.2970, 79.1875, -107.8602}, {0.45201, -0.03246, -0.31153}},
      {{1, 1, 1}, {100, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.red << " " << c.rgb.green << " " << c.rgb.blue);
    const LabColour lab = labFromUnitRgb(c.rgb);
    EXPECT_NEAR(lab.L, c.lab.L, 2e-3);
    EXPECT_NEAR(lab.a, c.lab.a, 2e-3);
    EXPECT_NEAR(lab.b, c.lab.b, 2e-3);
    const OklabColour ok = oklabFromUnitRgb(c.rgb);
    EXPECT_NEAR(ok.L, c.oklab.L, 1e-4);
    EXPECT_NEAR(ok.a, c.oklab.a, 1e-4);
    EXPECT_NEAR(ok.b, c.oklab.b, 1e-4);
    expectNear(unitRgbFromLab(lab), c.rgb, 1e-5);
    expectNear(unitRgbFromOklab(ok), c.rgb, 1e-5);
    expectNear(unitRgbFromHsv(hsvFromUnitRgb(c.rgb)), c.rgb, 1e-12);
  }
  const MshColour msh = mshFromLab({50, 0, 50});
  EXPECT_NEAR(msh.M, 70.7107, 1e-4);
  EXPECT_NEAR(msh.s, 0.785398, 1e-6);
  EXPECT_NEAR(msh.h, 1.570796, 1e-6);
  const LabColour back = labFromMsh(msh);
  EXPECT_NEAR(back.L, 50, 1e-9);
  EXPECT_NEAR(back.b, 50, 1e-9);
}

// Midpoints worked out by hand or published: Lab's grey of L* 50 between black and white, Moreland's
// white middle between his cool and warm, HSV's shorter way from red to blue through magenta.
TEST(ColourSpaces, BlendsGiveTheKnownMiddles) {
  struct Case {
    ColourSpace space;
    UnitRgb from, to, middle;
    double tolerance;
  };
  const UnitRgb black{0, 0, 0}, white{1, 1, 1}, red{1, 0, 0}, blue{0, 0, 1};
  const UnitRgb cool{0.230, 0.299, 0.754}, warm{0.706, 0.016, 0.150};
  const Case cases[] = {
      {ColourSpace::Rgb, black, white, {0.5, 0.5, 0.5}, 1e-12},
      {ColourSpace::Lab, black, white, {0.46628, 0.46628, 0.46628}, 1e-4},
      {ColourSpace::Oklab, black, white, {0.38857, 0.38857, 0.38857}, 1e-4},
      {ColourSpace::Msh, cool, warm, {0.865, 0.865, 0.865}, 1e-3},
      {ColourSpace::Hsv, red, blue, {1, 0, 1}, 1e-12},
      {ColourSpace::Hsv, blue, red, {1, 0, 1}, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    const ColourBlend blend(c.space, c.from, c.to);
    expectNear(blend.at(0.5), c.middle, c.tolerance);
    expectNear(blend.at(0), c.from, 1e-5);
    expectNear(blend.at(1), c.to, 1e-5);
  }
}

// Lab between blue and yellow leaves the sRGB gamut; the colour comes back scaled into it, never
// past 0..1.
TEST(ColourSpaces, OutOfGamutBlendsStayInside) {
  for (ColourSpace space : {ColourSpace::Lab, ColourSpace::Oklab, ColourSpace::Msh}) {
    for (int k = 0; k <= 20; ++k) {
      const UnitRgb c = ColourBlend(space, {0, 0, 1}, {1, 1, 0}).at(k / 20.0);
      for (double channel : {c.red, c.green, c.blue}) {
        EXPECT_GE(channel, 0.0);
        EXPECT_LE(channel, 1.0);
      }
    }
  }
}

}  // namespace tintora
