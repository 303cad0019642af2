#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapp/map_layer.h"
#include "lut/lut_table.h"

namespace tintora {

// A saved LUT to colour a map with, in place of a Tintora run.
struct MapLut {
  LutTable table;
  int32_t noDataColor = 0;  // a COLORREF, as the file holds it
};

// Reads a .lut file as the converter reads one. Throws LayerError naming the path and what is wrong.
MapLut readMapLut(const std::string& path);

// The colours OK would send back for the layer with this LUT: per object with a value the evaluator's
// colour for it as a 32-bit float (the no-data colour outside the stops), host-encoded as readColours
// gives them; kNoColour for the objects the exchange leaves out. Throws LayerError where the exchange
// would refuse the layer (too many objects, a value beyond the float range).
std::vector<int32_t> coloursFromLut(const MapLayer& layer, const MapLut& lut);

}  // namespace tintora
