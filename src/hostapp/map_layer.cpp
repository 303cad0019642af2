/*
 * Reads a vector layer through GDAL into plain objects with a key, a value and rings of points,
 * and joins values from a separate table by key. Reading goes in a fixed order: open the dataset,
 * find the layer and its fields, copy the features, check that degrees are degrees, and only then
 * transform to WGS 84. A join afterwards replaces the values that the layer brought. Problems
 * found on the way are thrown as LayerError with a text for the user. The results hold copies, so
 * the dataset can close when a reading function returns.
 */
#include "hostapp/map_layer.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// An empty `layer` stands for the first layer of the dataset.
struct DatasetPath {
  std::string file;
  std::string layer;
};

// FILE:LAYER, unless the whole text names an existing file (a path may hold a colon).
DatasetPath splitLayerPath(const std::string& path) {
  // With the error_code form, a path that cannot be examined counts as not existing instead of
  // throwing.
  std::error_code error;
  if (std::filesystem::exists(path, error)) return {path, ""};
  // The last colon splits, so "C:/data/towns.gpkg:roads" gives the file "C:/data/towns.gpkg" and
  // the layer "roads". A colon at the very start leaves no file name, and the text is then taken
  // whole.
  const auto colon = path.rfind(':');
  if (colon == std::string::npos || colon == 0) return {path, ""};
  return {path.substr(0, colon), path.substr(colon + 1)};
}

// Keeps GDAL's own messages from stderr while it is in scope and remembers the first failure, so the
// reason reaches the user in our error instead.
class GdalErrors {
 public:
  // GDAL holds `this` until the destructor pops the handler, which is why copying is ruled out.
  // Handlers form a stack, so nested objects must end in reverse order, as scopes do.
  GdalErrors() { CPLPushErrorHandlerEx(&GdalErrors::handle, this); }
  ~GdalErrors() { CPLPopErrorHandler(); }
  GdalErrors(const GdalErrors&) = delete;
  GdalErrors& operator=(const GdalErrors&) = delete;
  const std::string& failure() const { return failure_; }

 private:
  static void CPL_STDCALL handle(CPLErr level, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalErrors*>(CPLGetErrorHandlerUserData());
    // Warnings and debug messages are dropped. The text is copied, because the message need not
    // outlive the callback.
    if (level >= CE_Failure && self->failure_.empty() && message) self->failure_ = message;
  }
  std::string failure_;
};

std::string lowerCase(std::string text) {
  // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which it is
  // undefined.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A Shapefile's fields live in the .dbf beside it; OGR opens the shapes without it and then has no
// fields, which would read as a misspelt field name.
void requireDbf(const std::string& file) {
  const std::filesystem::path path(file);
  if (lowerCase(path.extension().string()) != ".shp") return;
  std::error_code error;
  // Both spellings are tried, because a file system may tell upper from lower case.
  for (const char* extension : {".dbf", ".DBF"}) {
    std::filesystem::path dbf = path;
    dbf.replace_extension(extension);
    if (std::filesystem::exists(dbf, error)) return;
  }
  std::filesystem::path dbf = path;
  dbf.replace_extension(".dbf");
  throw LayerError(file + " has no " + dbf.filename().string() + " beside it, which holds the fields");
}

// OGR reads a UTF-16 table as bytes, whose first "field" then names nothing the user asked for.
void requireEightBitText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char mark[2] = {};
  // A file that cannot be opened or has fewer than two bytes passes here; opening it as a dataset
  // is what reports on it.
  if (!in.read(mark, 2)) return;
  if ((mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF'))
    throw LayerError(file + ": the table is UTF-16 text; save it as UTF-8");
}

GDALDatasetUniquePtr openVector(const std::string& file) {
  GDALAllRegister();
  // The handler must be in place before Open, since the reason for a failure comes only as a
  // message; GDAL_OF_VERBOSE_ERROR makes Open give one for an unrecognised file too.
  GdalErrors errors;
  GDALDatasetUniquePtr dataset(GDALDataset::Open(
      file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr));
  if (!dataset) {
    std::error_code error;
    std::string reason = errors.failure();
    // Existence is asked only after Open has failed, so a name that is not a plain file but that
    // GDAL understands still opens. For a missing file the plain reason replaces GDAL's own.
    if (!std::filesystem::exists(file, error))
      reason = "no such file";
    else if (reason.empty())
      reason = "no vector format that GDAL reads";
    throw LayerError("cannot read " + file + " as a vector layer: " + reason);
  }
  return dataset;
}

// The returned layer belongs to the dataset and is valid only while that stays open.
OGRLayer* findLayer(GDALDataset& dataset, const DatasetPath& where) {
  OGRLayer* layer = where.layer.empty() ? dataset.GetLayer(0) : dataset.GetLayerByName(where.layer.c_str());
  if (layer) return layer;
  std::string names;
  for (OGRLayer* each : dataset.GetLayers()) names += std::string(names.empty() ? "" : ", ") + each->GetName();
  throw LayerError(where.file + " has no layer " + (where.layer.empty() ? "at all" : where.layer) +
                   (names.empty() ? "" : " (its layers: " + names + ")"));
}

int findField(OGRFeatureDefn& definition, const std::string& name, const std::string& file) {
  // GetFieldIndex compares names without regard to case and gives -1 when none matches.
  const int index = definition.GetFieldIndex(name.c_str());
  if (index >= 0) return index;
  std::string names;
  for (int i = 0; i < definition.GetFieldCount(); ++i)
    names += std::string(i ? ", " : "") + definition.GetFieldDefn(i)->GetNameRef();
  throw LayerError(file + " has no field " + name + (names.empty() ? "" : " (its fields: " + names + ")"));
}

// A field missing from a layer without any object says so: an empty GeoJSON layer has no fields at all.
int findFieldOf(OGRLayer& layer, const std::string& name, const std::string& file) {
  if (layer.GetLayerDefn()->GetFieldIndex(name.c_str()) < 0) {
    // The peek at the first feature moves the reading position, so it is reset afterwards as well.
    layer.ResetReading();
    const OGRFeatureUniquePtr first(layer.GetNextFeature());
    layer.ResetReading();
    if (!first) throw LayerError(file + ": the layer has no objects");
  }
  return findField(*layer.GetLayerDefn(), name, file);
}

// Copies x and y only; heights are dropped. A ring with fewer than `minimum` points is left out:
// the callers ask for 3 for an area and 2 for a line.
void addRing(const OGRSimpleCurve& ring, std::size_t minimum, std::vector<MapRing>& rings) {
  MapRing out;
  out.reserve(ring.getNumPoints());
  for (int i = 0; i < ring.getNumPoints(); ++i) out.push_back({ring.getX(i), ring.getY(i)});
  if (out.size() >= minimum) rings.push_back(std::move(out));
}

// The parts of one kind of shape; the others are left out.
void collectShapes(const OGRGeometry& geometry, MapObject::Shape shape, std::vector<MapRing>& rings) {
  // Flattening removes the Z and M variants, so a polygon with heights takes the same case as a
  // flat one.
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  switch (type) {
    case wkbPolygon:
      // The outer ring and the holes go into the same list one after the other, with nothing to
      // mark which is which.
      if (shape == MapObject::Shape::Area)
        for (const OGRLinearRing* ring : *geometry.toPolygon()) addRing(*ring, 3, rings);
      return;
    case wkbLineString:
      if (shape == MapObject::Shape::Line) addRing(*geometry.toLineString(), 2, rings);
      return;
    case wkbPoint:
      // An empty point has no usable coordinates, so it must not become a ring.
      if (shape == MapObject::Shape::Point && !geometry.IsEmpty())
        rings.push_back({{geometry.toPoint()->getX(), geometry.toPoint()->getY()}});
      return;
    default: break;
  }
  // Multi-polygons, multi-lines, multi-points and mixed collections are taken apart here, nested
  // ones by recursion. Multi-surfaces and multi-curves are subclasses of the collection too, but
  // may hold arcs and so go to the last branch.
  if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection) && type != wkbMultiSurface && type != wkbMultiCurve &&
      type != wkbPolyhedralSurface && type != wkbTIN) {
    for (const OGRGeometry* part : *geometry.toGeometryCollection()) collectShapes(*part, shape, rings);
  } else if (type == wkbTriangle || type == wkbTIN || type == wkbPolyhedralSurface) {
    // forceToMultiPolygon takes over the clone and may hand it back unconverted. The type test
    // then stops the recursion, which would otherwise meet the same geometry again without end.
    std::unique_ptr<OGRGeometry> polygons(OGRGeometryFactory::forceToMultiPolygon(geometry.clone()));
    if (polygons && wkbFlatten(polygons->getGeometryType()) == wkbMultiPolygon) collectShapes(*polygons, shape, rings);
  } else if (OGR_GT_IsCurve(type) || OGR_GT_IsSurface(type) || type == wkbMultiSurface || type == wkbMultiCurve) {
    // Arcs become chains of straight segments, a curve polygon for instance an ordinary polygon.
    // If the type did not change, the geometry is left out, since going on would recurse forever.
    std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
    if (linear && wkbFlatten(linear->getGeometryType()) != type) collectShapes(*linear, shape, rings);
  }
}

// An object's shape: its areas where it has any, else its lines, else its points; the name of a
// geometry that gives none of these.
void readShape(const OGRGeometry& geometry, MapObject& object) {
  for (MapObject::Shape shape : {MapObject::Shape::Area, MapObject::Shape::Line, MapObject::Shape::Point}) {
    // A pass that finds nothing leaves `rings` empty, so the next kind starts clean. A collection
    // of one polygon and two points thus ends as an area with the polygon's rings alone.
    collectShapes(geometry, shape, object.rings);
    if (object.hasShape()) {
      object.shape = shape;
      return;
    }
  }
  // An empty geometry gets no name here, so it counts as having no shape rather than as one that
  // cannot be drawn.
  if (!geometry.IsEmpty()) object.undrawn = OGRGeometryTypeToName(geometry.getGeometryType());
}

bool fitsTheGlobe(const OGREnvelope& extent) {
  // Longitudes may run from -180 to 180 or from 0 to 360, and half a degree of overshoot is
  // allowed on each side.
  return extent.MinX >= -180.5 && extent.MaxX <= 360.5 && extent.MinY >= -90.5 && extent.MaxY <= 90.5;
}

// Coordinates that claim to be degrees but reach past the globe (metres in a file whose coordinate
// system was lost or mislabelled) would only give PROJ's bare refusal later.
void requireDegrees(const std::vector<MapObject>& objects, const std::string& file, const std::string& crsName) {
  // A new envelope is empty and takes its limits from the first point merged; without any point
  // they mean nothing, hence `any`.
  OGREnvelope extent;
  bool any = false;
  for (const MapObject& object : objects)
    for (const MapRing& ring : object.rings)
      for (const MapPoint& p : ring) {
        extent.Merge(p.x, p.y);
        any = true;
      }
  if (!any || fitsTheGlobe(extent)) return;
  throw LayerError(file + ": the coordinates reach from " + peopleNumber(extent.MinX) + ", " +
                   peopleNumber(extent.MinY) + " to " + peopleNumber(extent.MaxX) + ", " + peopleNumber(extent.MaxY) +
                   ", which are not degrees of longitude and latitude, though the layer says " +
                   (crsName.empty() ? std::string("it is geographic") : "its coordinates are " + crsName));
}

// A transformation into WGS 84 longitude and latitude for geographic layers in another datum; none
// when the coordinates are already that (or planar).
std::unique_ptr<OGRCoordinateTransformation> toWgs84(const OGRSpatialReference* source) {
  if (!source || !source->IsGeographic()) return nullptr;
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  // Both systems are set to longitude before latitude. The order that an authority defines for a
  // geographic system is often the reverse, which would swap x and y.
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference from(*source);
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (from.IsSame(&wgs84)) return nullptr;
  std::unique_ptr<OGRCoordinateTransformation> transformation(OGRCreateCoordinateTransformation(&from, &wgs84));
  if (!transformation) throw LayerError("cannot bring the layer's coordinates to WGS 84");
  return transformation;
}

void transformRings(OGRCoordinateTransformation& transformation, std::vector<MapRing>& rings) {
  // Transform wants the x and y in separate arrays; the two buffers are kept from ring to ring to
  // save allocations.
  std::vector<double> x, y;
  for (MapRing& ring : rings) {
    x.resize(ring.size());
    y.resize(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) x[i] = ring[i].x, y[i] = ring[i].y;
    transformation.Transform(ring.size(), x.data(), y.data());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = {x[i], y[i]};
  }
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole-number reading of a key, for matching "01001" with "1001".
std::optional<long long> wholeNumber(const std::string& key) {
  long long number = 0;
  const char* end = key.data() + key.size();
  const auto result = std::from_chars(key.data(), end, number);
  // The whole key must be used up: "01001" gives 1001 and "-5" gives -5, but "12a", "1.0", "+5",
  // an empty key and a number too large for long long give nothing.
  if (result.ec != std::errc() || result.ptr != end || key.empty()) return std::nullopt;
  return number;
}

}  // namespace

void setValueFromText(MapObject& object, const std::string& text) {
  // The trimmed text is kept even when it is no number. `value` is set only for Number and
  // otherwise keeps what it held, so valueKind has to be looked at first.
  object.valueText = trimmed(text);
  double number = 0;
  if (object.valueText.empty()) {
    object.valueKind = MapObject::Value::Missing;
  } else if (parseInvariantNumber(object.valueText, number)) {
    object.valueKind = MapObject::Value::Number;
    object.value = number;
  } else {
    object.valueKind = MapObject::Value::NotANumber;
  }
}

MapLayer readLayer(const LayerRequest& request) {
  const DatasetPath where = splitLayerPath(request.path);
  GDALDatasetUniquePtr dataset = openVector(where.file);
  // Runs after the open, so that a missing .shp is reported as a missing file and not as a missing
  // .dbf.
  requireDbf(where.file);
  OGRLayer* layer = findLayer(*dataset, where);
  OGRFeatureDefn& definition = *layer->GetLayerDefn();
  const int keyIndex = findFieldOf(*layer, request.keyField, where.file);
  // -1 means that no value field was asked for; the loop below then leaves each object's value
  // untouched.
  const int valueIndex = request.valueField.empty() ? -1 : findFieldOf(*layer, request.valueField, where.file);

  const OGRSpatialReference* crs = layer->GetSpatialRef();
  MapLayer result;
  result.hasGeometry = definition.GetGeomFieldCount() > 0;
  std::unique_ptr<OGRCoordinateTransformation> transformation = toWgs84(crs);
  OGREnvelope extent;
  if (crs) {
    result.geographic = crs->IsGeographic();
    if (!result.geographic) {
      char* wkt = nullptr;
      if (crs->exportToWkt(&wkt) == OGRERR_NONE && wkt) result.crs = wkt;
      // The caller owns the exported text and frees it whether or not the export succeeded;
      // CPLFree accepts null.
      CPLFree(wkt);
    }
  } else {
    // Without a coordinate system the extent decides: 5 to 15 by 47 to 55 is taken for degrees,
    // 400000 by 5500000 for planar coordinates. TRUE lets GDAL scan the layer when the extent is
    // not stored.
    result.geographic = layer->GetExtent(&extent, TRUE) == OGRERR_NONE && fitsTheGlobe(extent);
  }

  // A file cut short (a .dbf copied in half) makes OGR stop early with only a message on stderr: the
  // layer is read whole or refused.
  GdalErrors errors;
  // FALSE asks only for a count that is cheap to get. It is -1 when there is none, and then only a
  // recorded failure can show that the reading was cut short.
  const GIntBig announced = layer->GetFeatureCount(FALSE);
  layer->ResetReading();
  for (const auto& feature : *layer) {
    MapObject object;
    // A null or unset key leaves the object with an empty key.
    if (feature->IsFieldSetAndNotNull(keyIndex)) object.key = trimmed(feature->GetFieldAsString(keyIndex));
    if (valueIndex >= 0 && feature->IsFieldSetAndNotNull(valueIndex)) {
      const OGRFieldType type = definition.GetFieldDefn(valueIndex)->GetType();
      // Numeric fields give their number directly, without a detour through text; other field
      // types are parsed from their text.
      if (type == OFTInteger || type == OFTInteger64 || type == OFTReal) {
        object.value = feature->GetFieldAsDouble(valueIndex);
        object.valueText = feature->GetFieldAsString(valueIndex);
        // A real field can hold NaN or an infinity, which is treated like text that is no number.
        object.valueKind = std::isfinite(object.value) ? MapObject::Value::Number : MapObject::Value::NotANumber;
      } else {
        setValueFromText(object, feature->GetFieldAsString(valueIndex));
      }
    }
    if (const OGRGeometry* geometry = feature->GetGeometryRef()) readShape(*geometry, object);
    result.objects.push_back(std::move(object));
    if (!errors.failure().empty()) break;
  }
  // Fewer objects than announced are refused even without a message: 60 read of 100 announced
  // gives "reading stopped after 60 of 100 objects".
  if (!errors.failure().empty() || (announced >= 0 && GIntBig(result.objects.size()) < announced)) {
    std::string text = where.file + ": reading stopped after " + std::to_string(result.objects.size()) + " of " +
                       (announced >= 0 ? std::to_string(announced) : std::string("its")) + " objects";
    if (!errors.failure().empty()) text += ": " + errors.failure();
    throw LayerError(text);
  }
  // The check must come before the transformation, so that it judges, and its message quotes, the
  // coordinates as the file has them.
  if (result.geographic) requireDegrees(result.objects, where.file, crs ? crs->GetName() : "");
  if (transformation)
    for (MapObject& object : result.objects) transformRings(*transformation, object.rings);
  if (!result.geographic) result.projection = "the layer's own coordinates";
  return result;
}

// The map is sized from rows_, which must therefore be declared before byKey_, since members are
// initialised in that order.
ValueTable::ValueTable(std::vector<Row> rows) : rows_(std::move(rows)), byKey_(rows_.size()) {
  // The map points into rows_, so the rows must not be added to or reordered afterwards. emplace
  // keeps an existing entry, so of rows with the same key the first one counts.
  for (const Row& row : rows_) byKey_.emplace(row.key, &row);
}

const ValueTable::Row* ValueTable::find(std::string_view key) const {
  // The key is compared exactly as written; null means that no row has it.
  const auto found = byKey_.find(key);
  return found == byKey_.end() ? nullptr : found->second;
}

ValueTable readTable(const TableRequest& request) {
  // Has to come before the open, because GDAL would accept such a file and the complaint would
  // then be about a missing field.
  requireEightBitText(request.path);
  GDALDatasetUniquePtr dataset = openVector(request.path);
  OGRLayer* table = findLayer(*dataset, {request.path, ""});
  OGRFeatureDefn& definition = *table->GetLayerDefn();
  const int joinIndex = findField(definition, request.joinColumn, request.path);
  const int valueIndex = findField(definition, request.valueColumn, request.path);
  std::vector<ValueTable::Row> rows;
  table->ResetReading();
  // Keys are trimmed like those of the layer, so that the two compare equal. A null value becomes
  // an empty text, which the join counts as missing.
  for (const auto& row : *table)
    rows.push_back({trimmed(row->GetFieldAsString(joinIndex)),
                    row->IsFieldSetAndNotNull(valueIndex) ? row->GetFieldAsString(valueIndex) : ""});
  return ValueTable(std::move(rows));
}

void joinValues(MapLayer& layer, const ValueTable& table) {
  // Keys written differently ("01001" and "1001") are looked up by number only when one misses, so
  // a table whose keys match as they are written pays for one map.
  std::unordered_map<long long, const ValueTable::Row*> byNumber;
  bool numbered = false;
  for (MapObject& object : layer.objects) {
    // Cleared before the lookup, so an object without a matching row ends as missing and not with
    // an earlier value.
    object.valueKind = MapObject::Value::Missing;
    object.valueText.clear();
    if (const ValueTable::Row* row = table.find(object.key)) {
      setValueFromText(object, row->value);
    } else if (auto number = wholeNumber(object.key)) {
      // Built at the first key that misses and is a whole number, then used for the rest of the
      // layer.
      if (!numbered) {
        byNumber.reserve(table.rows().size());
        // Rows whose key is no whole number are left out. If "01001" and "1001" both stand in the
        // table, a key "001001" gets the value of whichever comes first.
        for (const ValueTable::Row& each : table.rows())
          if (auto rowNumber = wholeNumber(each.key)) byNumber.emplace(*rowNumber, &each);
        numbered = true;
      }
      // A key that matches neither as text nor as a number stays missing, which is no error.
      if (auto match = byNumber.find(*number); match != byNumber.end()) setValueFromText(object, match->second->value);
    }
  }
}

void joinValues(MapLayer& layer, const TableRequest& request) {
  joinValues(layer, readTable(request));
}

}  // namespace tintora
