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
#include <unordered_map>

#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {

namespace {

struct DatasetPath {
  std::string file;
  std::string layer;
};

// FILE:LAYER, unless the whole text names an existing file (a path may hold a colon).
DatasetPath splitLayerPath(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return {path, ""};
  const auto colon = path.rfind(':');
  if (colon == std::string::npos || colon == 0) return {path, ""};
  return {path.substr(0, colon), path.substr(colon + 1)};
}

// Keeps GDAL's own messages from stderr while it is in scope and remembers the first failure, so the
// reason reaches the user in our error instead.
class GdalErrors {
 public:
  GdalErrors() { CPLPushErrorHandlerEx(&GdalErrors::handle, this); }
  ~GdalErrors() { CPLPopErrorHandler(); }
  GdalErrors(const GdalErrors&) = delete;
  GdalErrors& operator=(const GdalErrors&) = delete;
  const std::string& failure() const { return failure_; }

 private:
  static void CPL_STDCALL handle(CPLErr level, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalErrors*>(CPLGetErrorHandlerUserData());
    if (level >= CE_Failure && self->failure_.empty() && message) self->failure_ = message;
  }
  std::string failure_;
};

std::string lowerCase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A Shapefile's fields live in the .dbf beside it; OGR opens the shapes without it and then has no
// fields, which would read as a misspelt field name.
void requireDbf(const std::string& file) {
  const std::filesystem::path path(file);
  if (lowerCase(path.extension().string()) != ".shp") return;
  std::error_code error;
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
  if (!in.read(mark, 2)) return;
  if ((mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF'))
    throw LayerError(file + ": the table is UTF-16 text; save it as UTF-8");
}

GDALDatasetUniquePtr openVector(const std::string& file) {
  GDALAllRegister();
  GdalErrors errors;
  GDALDatasetUniquePtr dataset(GDALDataset::Open(
      file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr));
  if (!dataset) {
    std::error_code error;
    std::string reason = errors.failure();
    if (!std::filesystem::exists(file, error))
      reason = "no such file";
    else if (reason.empty())
      reason = "no vector format that GDAL reads";
    throw LayerError("cannot read " + file + " as a vector layer: " + reason);
  }
  return dataset;
}

OGRLayer* findLayer(GDALDataset& dataset, const DatasetPath& where) {
  OGRLayer* layer = where.layer.empty() ? dataset.GetLayer(0) : dataset.GetLayerByName(where.layer.c_str());
  if (layer) return layer;
  std::string names;
  for (OGRLayer* each : dataset.GetLayers()) names += std::string(names.empty() ? "" : ", ") + each->GetName();
  throw LayerError(where.file + " has no layer " + (where.layer.empty() ? "at all" : where.layer) +
                   (names.empty() ? "" : " (its layers: " + names + ")"));
}

int findField(OGRFeatureDefn& definition, const std::string& name, const std::string& file) {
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
    layer.ResetReading();
    const OGRFeatureUniquePtr first(layer.GetNextFeature());
    layer.ResetReading();
    if (!first) throw LayerError(file + ": the layer has no objects");
  }
  return findField(*layer.GetLayerDefn(), name, file);
}

void addRing(const OGRLinearRing& ring, std::vector<MapRing>& rings) {
  MapRing out;
  out.reserve(ring.getNumPoints());
  for (int i = 0; i < ring.getNumPoints(); ++i) out.push_back({ring.getX(i), ring.getY(i)});
  if (out.size() >= 3) rings.push_back(std::move(out));
}

void collectRings(const OGRGeometry& geometry, std::vector<MapRing>& rings) {
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPolygon: {
      const auto& polygon = *geometry.toPolygon();
      for (const OGRLinearRing* ring : polygon) addRing(*ring, rings);
      break;
    }
    case wkbMultiPolygon:
    case wkbGeometryCollection:
      for (const OGRGeometry* part : *geometry.toGeometryCollection()) collectRings(*part, rings);
      break;
    case wkbCurvePolygon:
    case wkbMultiSurface: {
      std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
      if (linear) collectRings(*linear, rings);
      break;
    }
    default: break;  // points and lines have no area to colour
  }
}

bool fitsTheGlobe(const OGREnvelope& extent) {
  return extent.MinX >= -180.5 && extent.MaxX <= 360.5 && extent.MinY >= -90.5 && extent.MaxY <= 90.5;
}

// Coordinates that claim to be degrees but reach past the globe (metres in a file whose coordinate
// system was lost or mislabelled) would only give PROJ's bare refusal later.
void requireDegrees(const std::vector<MapObject>& objects, const std::string& file, const std::string& crsName) {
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
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference from(*source);
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (from.IsSame(&wgs84)) return nullptr;
  std::unique_ptr<OGRCoordinateTransformation> transformation(OGRCreateCoordinateTransformation(&from, &wgs84));
  if (!transformation) throw LayerError("cannot bring the layer's coordinates to WGS 84");
  return transformation;
}

void transformRings(OGRCoordinateTransformation& transformation, std::vector<MapRing>& rings) {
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
  if (result.ec != std::errc() || result.ptr != end || key.empty()) return std::nullopt;
  return number;
}

}  // namespace

void setValueFromText(MapObject& object, const std::string& text) {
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
  requireDbf(where.file);
  OGRLayer* layer = findLayer(*dataset, where);
  OGRFeatureDefn& definition = *layer->GetLayerDefn();
  const int keyIndex = findFieldOf(*layer, request.keyField, where.file);
  const int valueIndex = request.valueField.empty() ? -1 : findFieldOf(*layer, request.valueField, where.file);

  const OGRSpatialReference* crs = layer->GetSpatialRef();
  MapLayer result;
  std::unique_ptr<OGRCoordinateTransformation> transformation = toWgs84(crs);
  OGREnvelope extent;
  if (crs) {
    result.geographic = crs->IsGeographic();
    if (!result.geographic) {
      char* wkt = nullptr;
      if (crs->exportToWkt(&wkt) == OGRERR_NONE && wkt) result.crs = wkt;
      CPLFree(wkt);
    }
  } else {
    result.geographic = layer->GetExtent(&extent, TRUE) == OGRERR_NONE && fitsTheGlobe(extent);
  }

  // A file cut short (a .dbf copied in half) makes OGR stop early with only a message on stderr: the
  // layer is read whole or refused.
  GdalErrors errors;
  const GIntBig announced = layer->GetFeatureCount(FALSE);
  layer->ResetReading();
  for (const auto& feature : *layer) {
    MapObject object;
    if (feature->IsFieldSetAndNotNull(keyIndex)) object.key = trimmed(feature->GetFieldAsString(keyIndex));
    if (valueIndex >= 0 && feature->IsFieldSetAndNotNull(valueIndex)) {
      const OGRFieldType type = definition.GetFieldDefn(valueIndex)->GetType();
      if (type == OFTInteger || type == OFTInteger64 || type == OFTReal) {
        object.value = feature->GetFieldAsDouble(valueIndex);
        object.valueText = feature->GetFieldAsString(valueIndex);
        object.valueKind = std::isfinite(object.value) ? MapObject::Value::Number : MapObject::Value::NotANumber;
      } else {
        setValueFromText(object, feature->GetFieldAsString(valueIndex));
      }
    }
    if (const OGRGeometry* geometry = feature->GetGeometryRef()) collectRings(*geometry, object.rings);
    result.objects.push_back(std::move(object));
    if (!errors.failure().empty()) break;
  }
  if (!errors.failure().empty() || (announced >= 0 && GIntBig(result.objects.size()) < announced)) {
    std::string text = where.file + ": reading stopped after " + std::to_string(result.objects.size()) + " of " +
                       (announced >= 0 ? std::to_string(announced) : std::string("its")) + " objects";
    if (!errors.failure().empty()) text += ": " + errors.failure();
    throw LayerError(text);
  }
  if (result.geographic) requireDegrees(result.objects, where.file, crs ? crs->GetName() : "");
  if (transformation)
    for (MapObject& object : result.objects) transformRings(*transformation, object.rings);
  if (!result.geographic) result.projection = "the layer's own coordinates";
  return result;
}

void joinValues(MapLayer& layer, const TableRequest& request) {
  requireEightBitText(request.path);
  GDALDatasetUniquePtr dataset = openVector(request.path);
  OGRLayer* table = findLayer(*dataset, {request.path, ""});
  OGRFeatureDefn& definition = *table->GetLayerDefn();
  const int joinIndex = findField(definition, request.joinColumn, request.path);
  const int valueIndex = findField(definition, request.valueColumn, request.path);

  std::unordered_map<std::string, std::string> byText;
  std::unordered_map<long long, std::string> byNumber;
  table->ResetReading();
  for (const auto& row : *table) {
    const std::string key = trimmed(row->GetFieldAsString(joinIndex));
    const std::string value = row->IsFieldSetAndNotNull(valueIndex) ? row->GetFieldAsString(valueIndex) : "";
    byText.emplace(key, value);
    if (auto number = wholeNumber(key)) byNumber.emplace(*number, value);
  }
  for (MapObject& object : layer.objects) {
    object.valueKind = MapObject::Value::Missing;
    object.valueText.clear();
    if (auto found = byText.find(object.key); found != byText.end()) {
      setValueFromText(object, found->second);
    } else if (auto number = wholeNumber(object.key)) {
      if (auto match = byNumber.find(*number); match != byNumber.end()) setValueFromText(object, match->second);
    }
  }
}

}  // namespace tintora
