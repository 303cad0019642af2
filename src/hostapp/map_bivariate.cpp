/*
 * Turns two values per object into one colour per object, and the result into a legend.
 * colourBivariate() pairs the values, classifies them into a grid of cells, builds a palette of
 * the same dimensions and gives each object the colour of its cell. The legend functions read the
 * finished BivariateMap, so colourBivariate() comes first.
 */
#include "hostapp/map_bivariate.h"

#include <algorithm>
#include <cmath>

#include "classes/class_colours.h"
#include "hostapp/map_exchange.h"
#include "legend/legend.h"
#include "lut/channels.h"

namespace tintora {

BivariateMap colourBivariate(MapLayer& layer, const std::vector<MapObject>& second, const BivariateMapRequest& request) {
  BivariateMap map;
  std::vector<BivariateObject> objects;
  objects.reserve(layer.objects.size());
  for (std::size_t k = 0; k < layer.objects.size(); ++k) {
    const MapObject& o = layer.objects[k];
    // One missing side blanks both, so the object counts on neither axis. The second list may be
    // shorter: with 5 objects and 3 second values, objects 3 and 4 are passed on as NAN.
    const bool both = o.hasValue() && k < second.size() && second[k].hasValue();
    objects.push_back({both ? o.value : NAN, both ? second[k].value : NAN, 1});
  }
  map.classes = classifyBivariate(objects, request.x, request.y, request.xName, request.yName);
  // Copied before the error check, so the notes survive a failed classification.
  map.notes = map.classes.notes;
  if (!map.classes.ok()) {
    map.error = map.classes.error;
    return map;
  }
  const int nx = map.classes.xCount(), ny = map.classes.yCount();
  if (request.valueByAlpha) {
    const BrewerScheme* scheme = findBrewerScheme(request.palette);
    if (!scheme || scheme->kind != BrewerKind::Sequential) {
      map.error = "--palette " + request.palette + ": value by alpha takes a sequential ColorBrewer scheme (YlOrRd, Blues, ...)";
      return map;
    }
    // Fewer classes than the scheme's smallest set (data of few values) take that set's colours.
    ColourSource source;
    source.scheme = scheme->name;
    const std::vector<int32_t> ramp = sampleColours(source, nx, &map.notes);
    map.palette = valueByAlphaGrid(ramp, ny, fromHostColor(request.background), request.space);
  } else {
    const auto corners = bivariateCornersByName(request.palette, request.space);
    if (!corners) {
      map.error = "--palette " + request.palette + ": give " + bivariatePaletteNames();
      return map;
    }
    map.palette = blendedGrid(*corners, nx, ny, request.space);
  }
  colourCells(map.classes, map.palette);
  // A failed palette check is only noted: ok() stays true and the map is still coloured.
  for (const std::string& failure : checkPalette(map.palette).failures)
    map.notes.push_back("palette " + request.palette + ": " + failure);
  map.colours.assign(layer.objects.size(), kNoColour);
  for (std::size_t k = 0; k < layer.objects.size(); ++k) {
    // objectCell can be indexed by k because the first loop pushed one entry per object, missing
    // ones included.
    const int cell = map.classes.objectCell[k];
    if (cell >= 0)
      map.colours[k] = toHostColor(map.classes.cells[cell].colour);
    else
      layer.objects[k].valueKind = MapObject::Value::Missing;
  }
  return map;
}

BivariateLegend bivariateLegend(const BivariateMap& map, const std::string& title, const std::string& xTitle,
                                const std::string& yTitle, int withoutValue, const NumberStyle& style) {
  BivariateLegend legend;
  legend.xCount = map.classes.xCount();
  legend.yCount = map.classes.yCount();
  // Cells are taken in stored order, which has to run along x first to match colours[j * xCount +
  // i]: in a 3 by 3 grid, entry 5 is i = 2, j = 1.
  for (const BivariateCell& cell : map.classes.cells) legend.colours.push_back(toHostColor(cell.colour));
  legend.xLabels = boundLabels(map.classes.x.bounds, style);
  legend.yLabels = boundLabels(map.classes.y.bounds, style);
  legend.title = title;
  legend.xTitle = xTitle;
  legend.yTitle = yTitle;
  legend.withoutValue = withoutValue;
  return legend;
}

std::string bivariateLegendCsv(const BivariateMap& map, int withoutValue) {
  std::string text = bivariateCellsText(map.classes, ',');
  // The commas pad this row to the columns of the cells' table, so a change of those columns must
  // be repeated here.
  if (withoutValue > 0) text += "no value,,,,,,," + std::to_string(withoutValue) + ",,\n";
  return text;
}

}  // namespace tintora
