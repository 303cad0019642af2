#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/bivariate.h"
#include "classes/bivariate_palettes.h"
#include "hostapp/map_layer.h"
#include "util/legend_numbers.h"

namespace tintora {

// How the map host colours a layer by two variables, with no Tintora to ask.
struct BivariateMapRequest {
  ClassParameters x, y;                   // the first and second variable's methods (classes n)
  std::string palette = "blue-pink";      // a grid by name (bivariateCornersByName)
  ColourSpace space = ColourSpace::Lab;
  // Value by alpha: the first variable takes the colours of a sequential ColorBrewer scheme (the
  // palette's name), the second fades them towards the background.
  bool valueByAlpha = false;
  int32_t background = 0xFFFFFF;  // host colour
  std::string xName = "x", yName = "y";
};

// The 2-D legend: the grid and, per axis, its n + 1 labelled bounds: the method's, as its CSV and a
// style give them, written by the legend's bound rule (boundLabels).
struct BivariateLegend {
  int xCount = 0, yCount = 0;
  std::vector<int32_t> colours;  // host colours, colours[j * xCount + i]
  std::vector<std::string> xLabels, yLabels;
  std::string title, xTitle, yTitle;
  int withoutValue = 0;  // objects drawn as having no value
};

struct BivariateMap {
  BivariateClasses classes;
  BivariatePalette palette;
  std::vector<int32_t> colours;     // per object, host colours; kNoColour for an object without a cell
  std::vector<std::string> notes;   // the classes' notes and the palette's failed checks
  std::string error;                // why nothing can be coloured
  bool ok() const { return error.empty(); }
};

// Classes the objects by their value (the first variable) and the second layer's values, object by
// object (the same features in the same order), and colours them by their cell. An object without a
// number on both gets no colour and is marked Missing in `layer`, so it is drawn as having no value.
BivariateMap colourBivariate(MapLayer& layer, const std::vector<MapObject>& second, const BivariateMapRequest& request);

// The legend of a coloured map; titles "A (unit)" from the names and units where given.
BivariateLegend bivariateLegend(const BivariateMap& map, const std::string& title, const std::string& xTitle,
                                const std::string& yTitle, int withoutValue, const NumberStyle& style = {});

// The cells as the legend's CSV: the cells' table and a last row of the objects without a value.
std::string bivariateLegendCsv(const BivariateMap& map, int withoutValue);

}  // namespace tintora
