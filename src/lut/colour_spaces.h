#pragma once

#include "lut/colour_difference.h"

namespace tintora {

// An sRGB colour with channels 0..1, before rounding to 8 bits.
struct UnitRgb {
  double red = 0, green = 0, blue = 0;
};

// Oklab (Ottosson 2020): L 0..1 and two opponent axes.
struct OklabColour {
  double L = 0, a = 0, b = 0;
};

// Moreland's (2009) polar form of CIELAB: magnitude, saturation angle from the L* axis and hue
// angle, both in radians.
struct MshColour {
  double M = 0, s = 0, h = 0;
};

// HSV with every component 0..1 (hue in turns), as VTK defines it.
struct HsvColour {
  double h = 0, s = 0, v = 0;
};

// CIE L*a*b* (D65, the same as the colour difference uses) and back. A colour outside the sRGB gamut
// comes back scaled down by its largest channel and cut at 0, as VTK brings it back.
LabColour labFromUnitRgb(const UnitRgb& rgb);
UnitRgb unitRgbFromLab(const LabColour& lab);

OklabColour oklabFromUnitRgb(const UnitRgb& rgb);
// Out-of-gamut channels are clamped to 0..1.
UnitRgb unitRgbFromOklab(const OklabColour& lab);

MshColour mshFromLab(const LabColour& lab);
LabColour labFromMsh(const MshColour& msh);

HsvColour hsvFromUnitRgb(const UnitRgb& rgb);
UnitRgb unitRgbFromHsv(const HsvColour& hsv);

// The spaces two colours can be blended in. Hsv takes the shorter way round the hue circle.
enum class ColourSpace { Rgb, Lab, Msh, Oklab, Hsv };

// The colours from `from` to `to` blended in the space, the ends converted once for sampling one pair
// at many fractions. Msh is Moreland's diverging blend: two saturated colours of distant hues (more
// than 60 degrees apart) pass through an unsaturated middle of at least M = 88, and an unsaturated end
// takes a hue that keeps the change even.
class ColourBlend {
 public:
  ColourBlend(ColourSpace space, const UnitRgb& from, const UnitRgb& to);
  // The colour at fraction t (0..1); every channel lies in 0..1.
  UnitRgb at(double t) const;

 private:
  ColourSpace space_;
  UnitRgb from_, to_;
  LabColour lab_[2];
  OklabColour oklab_[2];
  MshColour msh_[2];
  HsvColour hsv_[2];
};

}  // namespace tintora
