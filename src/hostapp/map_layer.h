#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "util/runtime_error.h"

namespace tintora {

struct MapPoint {
  double x = 0;
  double y = 0;
};
using MapRing = std::vector<MapPoint>;

// One feature of the layer: its key, its value and its polygon rings (outer and inner rings of all
// its parts together, drawn with the odd-even rule).
struct MapObject {
  enum class Value { Number, Missing, NotANumber };
  std::string key;
  Value valueKind = Value::Missing;
  double value = 0;       // when valueKind is Number
  std::string valueText;  // the value as the layer or table holds it, for the tooltip
  std::vector<MapRing> rings;

  bool hasShape() const { return !rings.empty(); }
  bool hasValue() const { return valueKind == Value::Number; }
};

struct MapLayer {
  std::vector<MapObject> objects;
  // True when the coordinates are longitude and latitude in degrees (WGS 84), false when they are
  // the layer's own planar coordinates (or, after projectLayer, the map's).
  bool geographic = false;
  std::string projection;  // how the map is projected, for the user
  std::string crs;         // a planar layer's own coordinate system (WKT), when it names one
};

// Bad input: a file OGR cannot open (with GDAL's reason), a layer or field that is not there, a file
// that ends early, coordinates that are not what the layer says. The text names it.
class LayerError : public DescribedError {
 public:
  using DescribedError::DescribedError;
};

struct LayerRequest {
  std::string path;        // FILE or FILE:LAYER (the first layer when no layer is named)
  std::string keyField;    // the attribute that identifies an object
  std::string valueField;  // the attribute holding the value; empty when the values come from a table
};

// Reads every feature through OGR (Shapefile, GeoPackage, GeoJSON, TopoJSON, ...). Geographic layers
// come back in WGS 84 longitude and latitude; a layer without a coordinate system whose extent fits
// the globe is taken as geographic. Polygons give rings; other geometries and empty ones give none.
// The layer is read whole or not at all: a file that ends early, a Shapefile without its .dbf and
// geographic coordinates beyond the globe throw LayerError, as does anything missing.
MapLayer readLayer(const LayerRequest& request);

struct TableRequest {
  std::string path;        // CSV or TSV with a header line
  std::string joinColumn;  // matched against the objects' keys
  std::string valueColumn;
};

// Sets each object's value from the row of the table whose join column equals the object's key.
// Keys that are whole numbers also match when written differently ("01001" and "1001"), as FIPS codes
// often are. Objects without a row are Missing. Throws LayerError.
void joinValues(MapLayer& layer, const TableRequest& request);

// The object's value from a text field: a number with a point as decimal separator (blanks around are
// ignored), Missing when empty, NotANumber otherwise.
void setValueFromText(MapObject& object, const std::string& text);

}  // namespace tintora
