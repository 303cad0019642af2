/*
 * Makes grids of colours for maps of two variables and measures whether their cells can be told
 * apart. A name resolves to four corners, from the preset list or by joining two ColorBrewer
 * ramps, and the corners are blended into a grid stored row by row; the alternative route fades
 * one ramp towards a background. Blending goes from COLORREF to unit RGB and back at every step.
 * The finished grid can be checked pair by pair, and its colours are copied into cells that were
 * classed beforehand.
 */
#include "classes/bivariate_palettes.h"

#include <algorithm>

#include "classes/class_colours.h"
#include "lut/channels.h"
#include "lut/colour_difference.h"
#include "util/numbers.h"

namespace tintora {

namespace {

UnitRgb unitOf(int32_t color) {
  return {ColorRed(color) / 255.0, ColorGreen(color) / 255.0, ColorBlue(color) / 255.0};
}

int32_t colorOf(const UnitRgb& rgb) {
  // A sum or conversion in another colour space can leave the unit range, so each channel is
  // clamped first. Adding 0.5 rounds to the nearest step: 0.5 gives 128, where plain truncation
  // would give 127.
  const auto channel = [](double c) { return static_cast<int>(std::clamp(c, 0.0, 1.0) * 255 + 0.5); };
  return composeColor(channel(rgb.red), channel(rgb.green), channel(rgb.blue));
}

int32_t blend(ColourSpace space, int32_t from, int32_t to, double t) {
  return colorOf(ColourBlend(space, unitOf(from), unitOf(to)).at(t));
}

// #rrggbb as a COLORREF.
constexpr int32_t hex(uint32_t rgb) {
  // Red and blue change places: 0xbe64ac becomes 0x00ac64be.
  return static_cast<int32_t>(((rgb >> 16) & 255) | (rgb & 0xFF00) | ((rgb & 255) << 16));
}

std::string cellName(int i, int j) { return "x" + std::to_string(i + 1) + " y" + std::to_string(j + 1); }

}  // namespace

BivariatePalette blendedGrid(const BivariateCorners& corners, int xCount, int yCount, ColourSpace space) {
  BivariatePalette palette{xCount, yCount, {}};
  palette.colours.resize(static_cast<std::size_t>(xCount) * yCount);
  // A single class takes fraction 0, the light side, instead of dividing by zero; three classes
  // take 0, 0.5 and 1.
  const auto fraction = [](int k, int count) { return count > 1 ? double(k) / (count - 1) : 0.0; };
  for (int j = 0; j < yCount; ++j) {
    const double s = fraction(j, yCount);
    // Both edges are rounded to whole channel values before the row is blended between them.
    const int32_t left = blend(space, corners.light, corners.yEnd, s);
    const int32_t right = blend(space, corners.xEnd, corners.dark, s);
    for (int i = 0; i < xCount; ++i)
      palette.colours[static_cast<std::size_t>(j) * xCount + i] = blend(space, left, right, fraction(i, xCount));
  }
  return palette;
}

BivariateCorners cornersOfRamps(int32_t xLight, int32_t xDark, int32_t yLight, int32_t yDark, ColourSpace space) {
  BivariateCorners corners;
  corners.light = blend(space, xLight, yLight, 0.5);
  corners.xEnd = xDark;
  corners.yEnd = yDark;
  if (space == ColourSpace::Oklab) {
    // Each component is x + y - light, so the light corner they share is counted once: lightnesses
    // of 50 and 60 over a light corner of 90 give 20.
    const OklabColour l = oklabFromUnitRgb(unitOf(corners.light)), x = oklabFromUnitRgb(unitOf(xDark)),
                      y = oklabFromUnitRgb(unitOf(yDark));
    corners.dark = colorOf(unitRgbFromOklab({x.L + y.L - l.L, x.a + y.a - l.a, x.b + y.b - l.b}));
  } else {
    const LabColour l = labFromUnitRgb(unitOf(corners.light)), x = labFromUnitRgb(unitOf(xDark)),
                    y = labFromUnitRgb(unitOf(yDark));
    // Two dark ends added can fall below black: L* is kept at or above zero.
    corners.dark = colorOf(unitRgbFromLab({std::max(0.0, x.L + y.L - l.L), x.a + y.a - l.a, x.b + y.b - l.b}));
  }
  return corners;
}

const std::vector<BivariatePreset>& bivariatePresets() {
  // Joshua Stevens, "Bivariate Choropleth Maps: A How-to Guide" (2015): the corners of his 3 x 3
  // grids; the ramp pairs are ColorBrewer's (Brewer, Penn State) lightest and darkest colours.
  static const std::vector<BivariatePreset> presets = [] {
    std::vector<BivariatePreset> list = {
        {"blue-pink", "Stevens 2015", {hex(0xe8e8e8), hex(0x5ac8c8), hex(0xbe64ac), hex(0x3b4994)}},
        {"green-blue", "Stevens 2015", {hex(0xe8e8e8), hex(0x6c83b5), hex(0x73ae80), hex(0x2a5a5b)}},
        {"purple-gold", "Stevens 2015", {hex(0xe8e8e8), hex(0xc8b35a), hex(0x9972af), hex(0x804d36)}},
        {"teal-red", "Stevens 2015", {hex(0xe8e8e8), hex(0xc85a5a), hex(0x64acbe), hex(0x574249)}},
    };
    // These names must contain a '+': the lookup then skips the preset list, whose static is still
    // being initialised here and must not be entered again. Both halves must also be sequential
    // schemes, since the result is dereferenced unchecked.
    const std::pair<const char*, const char*> ramps[] = {{"purple-green", "Purples+Greens"},
                                                         {"teal-orange", "Oranges+GnBu"}};
    for (const auto& [name, pair] : ramps)
      list.push_back({name, "ColorBrewer", *bivariateCornersByName(pair)});
    // The string_view makes this compare characters; two plain char pointers would be ordered by
    // address.
    std::sort(list.begin(), list.end(),
              [](const BivariatePreset& a, const BivariatePreset& b) { return std::string_view(a.name) < b.name; });
    return list;
  }();
  return presets;
}

std::optional<BivariateCorners> bivariateCornersByName(std::string_view name, ColourSpace space) {
  const std::size_t plus = name.find('+');
  // Preset names must match exactly, case included, and their corners are fixed whatever `space`
  // is.
  if (plus == std::string_view::npos) {
    for (const BivariatePreset& preset : bivariatePresets())
      if (name == preset.name) return preset.corners;
    return std::nullopt;
  }
  std::vector<int32_t> ends[2];
  const std::string_view schemes[2] = {name.substr(0, plus), name.substr(plus + 1)};
  for (int k = 0; k < 2; ++k) {
    const BrewerScheme* scheme = findBrewerScheme(schemes[k]);
    if (!scheme || scheme->kind != BrewerKind::Sequential) return std::nullopt;
    // The largest set is taken for its two end colours.
    ends[k] = brewerColours(scheme->name, scheme->maxClasses);
  }
  return cornersOfRamps(ends[0].front(), ends[0].back(), ends[1].front(), ends[1].back(), space);
}

std::string bivariatePaletteNames() {
  std::string names;
  for (const BivariatePreset& preset : bivariatePresets()) names += std::string(names.empty() ? "" : ", ") + preset.name;
  return names + ", or A+B of two sequential ColorBrewer schemes (Blues+Reds)";
}

BivariatePalette valueByAlphaGrid(const std::vector<int32_t>& ramp, int yCount, int32_t background,
                                  ColourSpace space) {
  const int xCount = static_cast<int>(ramp.size());
  BivariatePalette palette{xCount, yCount, {}};
  // With four rows the background's part is 3/4, 2/4, 1/4 and 0, so even the first row keeps some
  // of the ramp's colour. Rows are appended in order because at() expects row-major storage.
  for (int j = 0; j < yCount; ++j)
    for (int i = 0; i < xCount; ++i)
      palette.colours.push_back(blend(space, ramp[i], background, double(yCount - 1 - j) / yCount));
  return palette;
}

PaletteCheck checkPalette(const BivariatePalette& palette) {
  PaletteCheck check;
  // A start above the differences to be found lets the first pair set the minimum; a vision with
  // no pair to compare, as in a 1 x 1 grid, keeps 1e9.
  std::fill(std::begin(check.least), std::end(check.least), 1e9);
  const auto compare = [&](int i1, int j1, int i2, int j2, std::size_t v) {
    const Vision vision = kVisions[v];
    const double difference =
        ciede2000(simulateVision(palette.at(i1, j1), vision), simulateVision(palette.at(i2, j2), vision));
    check.least[v] = std::min(check.least[v], difference);
    const double needed = vision == Vision::Normal ? PaletteCheck::kNormal : PaletteCheck::kDeficient;
    if (difference < needed)
      check.failures.push_back(cellName(i1, j1) + " \xE2\x80\x93 " + cellName(i2, j2) + ": " +
                               numberToText(difference, '.', 2) + " \xCE\x94" "E in " + visionName(vision) + " (" +
                               numberToText(needed, '.', 2) + " needed)");
  };
  for (std::size_t v = 0; v < std::size(kVisions); ++v) {
    // Greyscale follows the diagonal alone, as far as the shorter side reaches: a 4 x 3 grid
    // compares two pairs and leaves the fourth column out.
    if (kVisions[v] == Vision::Greyscale) {
      for (int k = 0; k + 1 < std::min(palette.xCount, palette.yCount); ++k) compare(k, k, k + 1, k + 1, v);
      continue;
    }
    for (int j = 0; j < palette.yCount; ++j)
      for (int i = 0; i < palette.xCount; ++i) {
        // Looking only right and down visits each neighbouring pair once, 12 pairs in a 3 x 3
        // grid.
        if (i + 1 < palette.xCount) compare(i, j, i + 1, j, v);
        if (j + 1 < palette.yCount) compare(i, j, i, j + 1, v);
      }
  }
  return check;
}

// at() does not check its indices, so the palette needs at least as many columns and rows as the
// classes have.
void colourCells(BivariateClasses& classes, const BivariatePalette& palette) {
  for (BivariateCell& cell : classes.cells) cell.colour = palette.at(cell.xClass, cell.yClass);
}

}  // namespace tintora
