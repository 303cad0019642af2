#pragma once

#include <cstdint>
#include <vector>

#include "hostapp/map_layer.h"
#include "legend/legend.h"

namespace tintora {

// The legend of the colours received for the objects that have a value (colours as readColours
// gives them, kNoColour where none came), with the layer's objects without value as its last row;
// made as `options` say (colourLegend).
Legend mapLegend(const MapLayer& layer, const std::vector<int32_t>& colours, const LegendOptions& options = {});

}  // namespace tintora
