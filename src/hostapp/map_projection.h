#pragma once

#include <string>

#include "hostapp/map_layer.h"

namespace tintora {

// Brings a geographic layer into an equal-area map projection (metres, y up) through PROJ and says
// which in layer.projection; planar layers are left as they are.
//
// A layer of the United States (most objects in the conterminous states, some in Alaska, Hawaii or
// Puerto Rico and the Virgin Islands) gets the familiar layout: the conterminous states in an Albers projection, the
// others each in an Albers projection of its own, Alaska shrunk, moved as insets: Alaska and Hawaii below the
// south-west, Puerto Rico below the south-east. Which
// object goes where is decided by its location (the first point of its first ring), so any US layer
// works whatever its keys. A world layer (its longitudes span more than 180 degrees, seen from the
// narrower side) goes into Equal Earth centred on the whole meridian that splits the fewest rings (0
// for a world map); every other layer gets a Lambert azimuthal equal-area projection centred on its
// extent. Rings are split where they cross the meridian opposite the centre, and edges longer than a
// degree are densified before projecting.
//
// `definition` (any PROJ string, EPSG code or WKT that PROJ reads) replaces that choice, for a planar
// layer with a known coordinate system too. Throws LayerError when PROJ refuses it, with PROJ's reason.
void projectLayer(MapLayer& layer, const std::string& definition = {});

}  // namespace tintora
