#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/bivariate.h"
#include "lut/colour_spaces.h"
#include "lut/colour_vision.h"

namespace tintora {

// A grid of colours for two variables: the cell of classes (i, j) is colours[j * xCount + i]
// (COLORREF 0x00BBGGRR), (0, 0) the light corner where both variables are low.
struct BivariatePalette {
  int xCount = 0, yCount = 0;
  std::vector<int32_t> colours;
  int32_t at(int i, int j) const { return colours[static_cast<std::size_t>(j) * xCount + i]; }
};

// The four corners a grid is blended between (COLORREF): both low, the first variable high, the
// second high, both high.
struct BivariateCorners {
  int32_t light = 0, xEnd = 0, yEnd = 0, dark = 0;
};

// The grid blended between the corners in `space` (Lab or Oklab; others blend as given): each row
// from its left to its right edge, the edges from the light and x corners to the y and dark ones.
BivariatePalette blendedGrid(const BivariateCorners& corners, int xCount, int yCount,
                             ColourSpace space = ColourSpace::Lab);

// Two sequential ramps that meet at a light corner: the corner is their light ends' middle, the dark
// corner their dark ends added up in `space` (each ramp's change from the light corner, both at once).
BivariateCorners cornersOfRamps(int32_t xLight, int32_t xDark, int32_t yLight, int32_t yDark,
                                ColourSpace space = ColourSpace::Lab);

struct BivariatePreset {
  const char* name;    // "blue-pink", ...
  const char* source;  // where its colours come from
  BivariateCorners corners;
};
// The named grids, by name order.
const std::vector<BivariatePreset>& bivariatePresets();

// A palette by name: a preset, or "A+B", two sequential ColorBrewer schemes (the first the first
// variable's ramp). nullopt when the name is neither (or a scheme is not sequential).
std::optional<BivariateCorners> bivariateCornersByName(std::string_view name, ColourSpace space = ColourSpace::Lab);
// The names accepted, for a usage text.
std::string bivariatePaletteNames();

// Value by alpha on a screen that takes no alpha: column i takes ramp colour i, and row j mixes it
// towards the background, the first row most (by (yCount - 1 - j) / yCount), the last not at all.
BivariatePalette valueByAlphaGrid(const std::vector<int32_t>& ramp, int yCount, int32_t background = 0xFFFFFF,
                                  ColourSpace space = ColourSpace::Lab);

// Whether readers can tell the cells apart: every pair of neighbouring cells (in a row or a column)
// at least kNormal ΔE2000 apart in normal vision and kDeficient in each simulated colour-vision
// deficiency, and the cells of the diagonal, one to the next, kDeficient apart in greyscale.
struct PaletteCheck {
  static constexpr double kNormal = 10, kDeficient = 5;
  // One line per pair that fails: "x1 y2 – x2 y2: 7.3 ΔE in protanopia (5 needed)", cells from 1.
  std::vector<std::string> failures;
  // The smallest difference found in each vision (the order of kVisions).
  double least[std::size(kVisions)] = {};
  bool passes() const { return failures.empty(); }
};
PaletteCheck checkPalette(const BivariatePalette& palette);

// Gives every cell its colour from a palette of the classes' size.
void colourCells(BivariateClasses& classes, const BivariatePalette& palette);

}  // namespace tintora
