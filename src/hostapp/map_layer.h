#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/runtime_error.h"

namespace tintora {

struct MapPoint {
  double x = 0;
  double y = 0;
};
using MapRing = std::vector<MapPoint>;

// One feature of the layer: its key, its value and its shape: polygon rings (outer and inner rings of
// all its parts together, drawn with the odd-even rule), or the lines of a line feature, or the points
// of a point feature, one to a "ring".
struct MapObject {
  enum class Value { Number, Missing, NotANumber };
  enum class Shape { Area, Line, Point };
  std::string key;
  Value valueKind = Value::Missing;
  double value = 0;       // when valueKind is Number
  std::string valueText;  // the value as the layer or table holds it, for the tooltip
  std::vector<MapRing> rings;
  Shape shape = Shape::Area;
  std::string undrawn;  // the geometry type the map cannot draw ("Point Z M"?), when it has one

  bool hasShape() const { return !rings.empty(); }
  // The fewest points a ring of this shape needs.
  std::size_t ringMinimum() const { return shape == Shape::Area ? 3 : shape == Shape::Line ? 2 : 1; }
  bool hasValue() const { return valueKind == Value::Number; }
};

struct MapLayer {
  std::vector<MapObject> objects;
  // True when the coordinates are longitude and latitude in degrees (WGS 84), false when they are
  // the layer's own planar coordinates (or, after projectLayer, the map's).
  bool geographic = false;
  std::string projection;  // how the map is projected, for the user
  std::string crs;         // a planar layer's own coordinate system (WKT), when it names one
  bool hasGeometry = true;  // false for a table without a geometry column, which has nothing to draw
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
// the globe is taken as geographic. Polygons (and surfaces, TINs) give areas, lines and curves give
// lines, points give points; a collection gives its areas, or else its lines, or else its points.
// The layer is read whole or not at all: a file that ends early, a Shapefile without its .dbf and
// geographic coordinates beyond the globe throw LayerError, as does anything missing.
MapLayer readLayer(const LayerRequest& request);

struct TableRequest {
  std::string path;        // CSV or TSV with a header line
  std::string joinColumn;  // matched against the objects' keys
  std::string valueColumn;
};

// A table's join keys and values, read whole; each key held once (its first row wins).
class ValueTable {
 public:
  struct Row {
    std::string key, value;
  };
  explicit ValueTable(std::vector<Row> rows);
  // The row whose key is written as `key`, or null.
  const Row* find(std::string_view key) const;
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
  std::unordered_map<std::string_view, const Row*> byKey_;
};

// Reads the table (throws LayerError). Read before the layer it joins: a large layer leaves the heap
// in many pieces, which would otherwise slow every allocation the table makes.
ValueTable readTable(const TableRequest& request);

// Sets each object's value from the row of the table whose join column equals the object's key.
// Keys that are whole numbers also match when written differently ("01001" and "1001"), as FIPS codes
// often are. Objects without a row are Missing. Throws LayerError.
void joinValues(MapLayer& layer, const ValueTable& table);
void joinValues(MapLayer& layer, const TableRequest& request);

// The object's value from a text field: a number with a point as decimal separator (blanks around are
// ignored), Missing when empty, NotANumber otherwise.
void setValueFromText(MapObject& object, const std::string& text);

}  // namespace tintora
