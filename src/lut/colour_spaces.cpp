#include "lut/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tintora {

namespace {

constexpr double kPi = std::numbers::pi;
// The D65 white the forward conversion divides by.
constexpr double kWhiteX = 0.95047, kWhiteZ = 1.08883;

double linearFromGamma(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double gammaFromLinear(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// The inverse of the Lab curve, with the same linear toe.
double inverseLabCurve(double f) {
  constexpr double kKappa = 24389.0 / 27.0;
  return f > 6.0 / 29.0 ? f * f * f : (116.0 * f - 16.0) / kKappa;
}

// Gamma-encoded channels that may lie outside 0..1: a colour too bright keeps its hue by scaling all
// three down together; a negative channel is cut.
UnitRgb intoGamut(double r, double g, double b) {
  const double top = std::max({r, g, b});
  if (top > 1.0) {
    r /= top;
    g /= top;
    b /= top;
  }
  return {std::max(r, 0.0), std::max(g, 0.0), std::max(b, 0.0)};
}

// The signed difference a1 - a2 of two angles, brought into -pi..pi.
double signedAngleDifference(double a1, double a2) {
  double d = std::fmod(a1 - a2, 2.0 * kPi);
  if (d > kPi) d -= 2.0 * kPi;
  if (d < -kPi) d += 2.0 * kPi;
  return d;
}

// The hue an unsaturated end takes next to a saturated colour: spun away from it just enough that the
// perceived change stays even (Moreland 2009, section 4).
double adjustedHue(const MshColour& saturated, double unsaturatedM) {
  if (saturated.M >= unsaturatedM - 0.1) return saturated.h;
  const double spin = saturated.s * std::sqrt(unsaturatedM * unsaturatedM - saturated.M * saturated.M) /
                      (saturated.M * std::sin(saturated.s));
  // Away from 0 (red-purple), except for the purples themselves.
  return saturated.h > -0.3 * kPi ? saturated.h + spin : saturated.h - spin;
}

UnitRgb blendMsh(MshColour a, MshColour b, double t) {
  constexpr double kSaturated = 0.05;
  if (a.s > kSaturated && b.s > kSaturated && std::abs(signedAngleDifference(a.h, b.h)) > 0.33 * kPi) {
    // Distant saturated hues: each half runs to a neutral middle.
    const double middle = std::max({a.M, b.M, 88.0});
    if (t < 0.5) {
      b = {middle, 0, 0};
      t *= 2.0;
    } else {
      a = {middle, 0, 0};
      t = 2.0 * t - 1.0;
    }
  }
  if (a.s < kSaturated && b.s > kSaturated)
    a.h = adjustedHue(b, a.M);
  else if (b.s < kSaturated && a.s > kSaturated)
    b.h = adjustedHue(a, b.M);
  const MshColour mixed{(1 - t) * a.M + t * b.M, (1 - t) * a.s + t * b.s, a.h + t * signedAngleDifference(b.h, a.h)};
  return unitRgbFromLab(labFromMsh(mixed));
}

UnitRgb blendHsv(HsvColour a, HsvColour b, double t) {
  // The shorter way round: the larger hue steps back one turn.
  if (std::abs(a.h - b.h) > 0.5) (a.h > b.h ? a.h : b.h) -= 1.0;
  HsvColour mixed{(1 - t) * a.h + t * b.h, (1 - t) * a.s + t * b.s, (1 - t) * a.v + t * b.v};
  if (mixed.h < 0) mixed.h += 1.0;
  return unitRgbFromHsv(mixed);
}

UnitRgb clamped(const UnitRgb& c) {
  return {std::clamp(c.red, 0.0, 1.0), std::clamp(c.green, 0.0, 1.0), std::clamp(c.blue, 0.0, 1.0)};
}

}  // namespace

LabColour labFromUnitRgb(const UnitRgb& rgb) {
  return labFromSrgb(rgb.red * 255.0, rgb.green * 255.0, rgb.blue * 255.0);
}

UnitRgb unitRgbFromLab(const LabColour& lab) {
  const double fy = (lab.L + 16.0) / 116.0;
  const double x = inverseLabCurve(fy + lab.a / 500.0) * kWhiteX;
  const double y = inverseLabCurve(fy);
  const double z = inverseLabCurve(fy - lab.b / 200.0) * kWhiteZ;
  // The inverse of the sRGB primaries' matrix the forward conversion uses.
  const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
  const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
  const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
  return intoGamut(gammaFromLinear(r), gammaFromLinear(g), gammaFromLinear(b));
}

OklabColour oklabFromUnitRgb(const UnitRgb& rgb) {
  const double r = linearFromGamma(rgb.red), g = linearFromGamma(rgb.green), b = linearFromGamma(rgb.blue);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

UnitRgb unitRgbFromOklab(const OklabColour& lab) {
  const double l = std::pow(lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3.0);
  const double m = std::pow(lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3.0);
  const double s = std::pow(lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3.0);
  const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
  const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
  const double b = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
  // Clamped before the curve: a negative linear channel has no gamma.
  return clamped({gammaFromLinear(std::clamp(r, 0.0, 1.0)), gammaFromLinear(std::clamp(g, 0.0, 1.0)),
                  gammaFromLinear(std::clamp(b, 0.0, 1.0))});
}

MshColour mshFromLab(const LabColour& lab) {
  MshColour msh;
  msh.M = std::sqrt(lab.L * lab.L + lab.a * lab.a + lab.b * lab.b);
  // Near black and near grey the angles mean nothing: they are 0 there.
  msh.s = msh.M > 0.001 ? std::acos(std::clamp(lab.L / msh.M, -1.0, 1.0)) : 0.0;
  msh.h = msh.s > 0.001 ? std::atan2(lab.b, lab.a) : 0.0;
  return msh;
}

LabColour labFromMsh(const MshColour& msh) {
  return {msh.M * std::cos(msh.s), msh.M * std::sin(msh.s) * std::cos(msh.h),
          msh.M * std::sin(msh.s) * std::sin(msh.h)};
}

HsvColour hsvFromUnitRgb(const UnitRgb& rgb) {
  const double top = std::max({rgb.red, rgb.green, rgb.blue});
  const double bottom = std::min({rgb.red, rgb.green, rgb.blue});
  HsvColour hsv{0, top > 0 ? (top - bottom) / top : 0.0, top};
  if (hsv.s > 0) {
    const double range = top - bottom;
    if (rgb.red == top)
      hsv.h = (rgb.green - rgb.blue) / range / 6.0;
    else if (rgb.green == top)
      hsv.h = 1.0 / 3.0 + (rgb.blue - rgb.red) / range / 6.0;
    else
      hsv.h = 2.0 / 3.0 + (rgb.red - rgb.green) / range / 6.0;
    if (hsv.h < 0) hsv.h += 1.0;
  }
  return hsv;
}

UnitRgb unitRgbFromHsv(const HsvColour& hsv) {
  const double h = hsv.h * 6.0;
  // The fully saturated colour of the hue, one sixth of the circle at a time.
  UnitRgb pure;
  if (h > 1 && h <= 2)
    pure = {2 - h, 1, 0};
  else if (h > 2 && h <= 3)
    pure = {0, 1, h - 2};
  else if (h > 3 && h <= 4)
    pure = {0, 4 - h, 1};
  else if (h > 4 && h <= 5)
    pure = {h - 4, 0, 1};
  else if (h > 5 && h <= 6)
    pure = {1, 0, 6 - h};
  else
    pure = {1, h, 0};
  auto channel = [&](double c) { return (hsv.s * c + 1.0 - hsv.s) * hsv.v; };
  return {channel(pure.red), channel(pure.green), channel(pure.blue)};
}

ColourBlend::ColourBlend(ColourSpace space, const UnitRgb& from, const UnitRgb& to)
    : space_(space), from_(from), to_(to) {
  const UnitRgb ends[2] = {from, to};
  for (int k = 0; k < 2; ++k) {
    switch (space) {
      case ColourSpace::Rgb: break;
      case ColourSpace::Lab: lab_[k] = labFromUnitRgb(ends[k]); break;
      case ColourSpace::Oklab: oklab_[k] = oklabFromUnitRgb(ends[k]); break;
      case ColourSpace::Msh: msh_[k] = mshFromLab(labFromUnitRgb(ends[k])); break;
      case ColourSpace::Hsv: hsv_[k] = hsvFromUnitRgb(ends[k]); break;
    }
  }
}

UnitRgb ColourBlend::at(double t) const {
  switch (space_) {
    case ColourSpace::Rgb:
      return {from_.red + (to_.red - from_.red) * t, from_.green + (to_.green - from_.green) * t,
              from_.blue + (to_.blue - from_.blue) * t};
    case ColourSpace::Lab: {
      const LabColour &a = lab_[0], &b = lab_[1];
      return unitRgbFromLab({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t});
    }
    case ColourSpace::Oklab: {
      const OklabColour &a = oklab_[0], &b = oklab_[1];
      return unitRgbFromOklab({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t});
    }
    case ColourSpace::Msh: return clamped(blendMsh(msh_[0], msh_[1], t));
    case ColourSpace::Hsv: return clamped(blendHsv(hsv_[0], hsv_[1], t));
  }
  return from_;
}

}  // namespace tintora
