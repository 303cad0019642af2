/*
 * Measures how different two colours look. A colour goes from sRGB channels through linear light
 * and XYZ to CIE L*a*b*, and ciede2000 compares two such results, weighting lightness, chroma and
 * hue differences separately. Hues are kept in degrees and turned into radians just for the
 * trigonometry.
 */
#include "lut/colour_difference.h"

#include <cmath>
#include <numbers>

#include "lut/channels.h"

namespace tintora {

namespace {

constexpr double kPi = std::numbers::pi;

double linearFromSrgb(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The cube root with its linear toe below (6/29)^3, so black maps to L* = 0 without a kink.
double labCurve(double ratio) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  // The two branches meet at the threshold: there kKappa * ratio is 8, and (8 + 16) / 116 equals
  // 6/29, the cube root of (6/29)^3.
  return ratio > kEpsilon ? std::cbrt(ratio) : (kKappa * ratio + 16.0) / 116.0;
}

double degrees(double radians) {
  return radians * 180.0 / kPi;
}
double radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Hue angle in degrees, 0..360; a zero chroma has hue 0.
double hueAngle(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = degrees(std::atan2(b, a));
  return h < 0 ? h + 360.0 : h;
}

}  // namespace

LabColour labFromSrgb(double red, double green, double blue) {
  const double r = linearFromSrgb(red), g = linearFromSrgb(green), b = linearFromSrgb(blue);
  // sRGB primaries to XYZ, normalised by the D65 white, so white gives exactly 1, 1, 1.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

LabColour labFromColor(int32_t color) {
  return labFromSrgb(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

double cieLightness(int32_t color) {
  return labFromColor(color).L;
}

double ciede2000(const LabColour& first, const LabColour& second) {
  const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
  const double meanC = (c1 + c2) / 2.0;
  const double meanC7 = std::pow(meanC, 7.0);
  // Stretches the a axis for dull colours: g is 0.5 at zero chroma and falls towards 0 as chroma
  // grows.
  const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * first.a, a2 = (1.0 + g) * second.a;
  const double cp1 = std::hypot(a1, first.b), cp2 = std::hypot(a2, second.b);
  const double hp1 = hueAngle(first.b, a1), hp2 = hueAngle(second.b, a2);

  const double deltaL = second.L - first.L;
  const double deltaC = cp2 - cp1;
  double deltaHue = 0;
  if (cp1 * cp2 != 0) {
    deltaHue = hp2 - hp1;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20. With
    // a neutral colour the difference stays 0, as it has no hue to compare.
    if (deltaHue > 180.0) deltaHue -= 360.0;
    if (deltaHue < -180.0) deltaHue += 360.0;
  }
  const double deltaH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(deltaHue / 2.0));

  const double meanL = (first.L + second.L) / 2.0;
  const double meanCp = (cp1 + cp2) / 2.0;
  // If either colour is neutral its hue is 0, so the undivided sum is simply the other one's hue.
  // Otherwise the mean must lie on the shorter arc: 350 and 20 sum to 370, and (370 - 360) / 2
  // gives 5, where plain halving would give 185.
  double meanHue = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    if (std::abs(hp1 - hp2) <= 180.0)
      meanHue /= 2.0;
    else
      meanHue = meanHue < 360.0 ? (meanHue + 360.0) / 2.0 : (meanHue - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(radians(meanHue - 30.0)) + 0.24 * std::cos(radians(2.0 * meanHue)) +
                   0.32 * std::cos(radians(3.0 * meanHue + 6.0)) - 0.20 * std::cos(radians(4.0 * meanHue - 63.0));
  const double deltaTheta = 30.0 * std::exp(-std::pow((meanHue - 275.0) / 25.0, 2.0));
  const double meanCp7 = std::pow(meanCp, 7.0);
  const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7.0)));
  const double l50 = (meanL - 50.0) * (meanL - 50.0);
  // Lightness differences count most around mid grey: the divisor is 1 at a mean L of 50 and about
  // 1.75 at 100.
  const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sc = 1.0 + 0.045 * meanCp;
  const double sh = 1.0 + 0.015 * meanCp * t;
  // Couples chroma and hue differences, mainly for blues: deltaTheta peaks at 30 for a mean hue of
  // 275 and fades quickly on both sides.
  const double rt = -std::sin(radians(2.0 * deltaTheta)) * rc;
  const double l = deltaL / sl, c = deltaC / sc, h = deltaH / sh;
  // Swapping the colours flips the signs of both c and h, so their product, and with it the
  // result, stays the same.
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double ciede2000(int32_t firstColor, int32_t secondColor) {
  return ciede2000(labFromColor(firstColor), labFromColor(secondColor));
}

}  // namespace tintora
