// The map host on the bundled US counties (3231 objects, 3218 with a rate): reading and projecting
// the layer with its joined table, and recolouring: reading a lut.tmp as Tintora writes it, building
// the legend and drawing the map with its legend into a picture.
#include <benchmark/benchmark.h>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapp/map_exchange.h"
#include "hostapp/map_layer.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_projection.h"
#include "util/numbers.h"

namespace tintora {

namespace {

const std::string kData = TINTORA_DATA_DIR "/us-unemployment";

MapLayer readCounties() {
  MapLayer layer = readLayer({kData + "/us-10m.json:counties", "id", ""});
  joinValues(layer, {kData + "/unemployment.tsv", "id", "rate"});
  projectLayer(layer);
  return layer;
}

// lut.tmp as Tintora rewrites it: key and a colour that grows with the value, on comma settings.
std::string colourFile(const MapLayer& layer) {
  std::string file;
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    if (!layer.objects[i].hasValue()) continue;
    const int32_t grey = int32_t(layer.objects[i].value * 800) & 0xff;
    file += formatFixed(double(i + 1), ',') + "," + formatFixed(grey * 65793.0, ',') + "\r\n";
  }
  return file;
}

void ReadTheLayer(benchmark::State& state) {
  for (auto _ : state) {
    MapLayer layer = readCounties();
    benchmark::DoNotOptimize(layer.objects.data());
  }
}
BENCHMARK(ReadTheLayer)->Unit(benchmark::kMillisecond);

void ReadTheColours(benchmark::State& state) {
  const MapLayer layer = readCounties();
  const std::string file = colourFile(layer);
  for (auto _ : state) {
    ColourReading reading = readColours(file, layer);
    benchmark::DoNotOptimize(reading.colours.data());
  }
}
BENCHMARK(ReadTheColours)->Unit(benchmark::kMicrosecond);

// Natural Earth's countries as Debian's python3-geopandas ships them, into Equal Earth: the cut at the
// antimeridian, the densified edges and PROJ. Skipped without the package.
void ProjectTheWorld(benchmark::State& state) {
  const std::string world =
      "/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp";
  if (!std::filesystem::exists(world)) {
    state.SkipWithError("needs Debian's python3-geopandas");
    return;
  }
  const MapLayer read = readLayer({world, "name", "pop_est"});
  std::size_t points = 0;
  for (auto _ : state) {
    MapLayer layer = read;
    projectLayer(layer);
    if (layer.projection != "Equal Earth centred on 0°") state.SkipWithError("not Equal Earth");
    points = 0;
    for (const MapObject& object : layer.objects)
      for (const MapRing& ring : object.rings) points += ring.size();
    benchmark::DoNotOptimize(layer.objects.data());
  }
  state.counters["points"] = double(points);
}
BENCHMARK(ProjectTheWorld)->Unit(benchmark::kMillisecond);

// The counties copied `copies` times (ids 1001, 101001, 201001, ...; the same shapes), as TopoJSON
// sharing the original arcs or as GeoJSON converted from it by GDAL, with a table holding every id.
struct ScaledCounties {
  std::string layer;  // FILE:LAYER
  std::string table;
  std::size_t objects = 0;
};

ScaledCounties scaledCounties(int copies, bool topoJson) {
  static std::map<std::pair<int, bool>, ScaledCounties> made;
  if (auto found = made.find({copies, topoJson}); found != made.end()) return found->second;
  static QTemporaryDir folder;
  QFile source(QString::fromStdString(kData + "/us-10m.json"));
  source.open(QIODevice::ReadOnly);
  const QJsonObject topology = QJsonDocument::fromJson(source.readAll()).object();
  QJsonObject counties = topology["objects"].toObject()["counties"].toObject();
  const QJsonArray original = counties["geometries"].toArray();
  QJsonArray geometries;
  std::set<int> ids;  // GDAL makes one feature of the parts that share an id
  std::string table = "id\trate\n";
  for (int copy = 0; copy < copies; ++copy)
    for (const QJsonValue& each : original) {
      QJsonObject geometry = each.toObject();
      const int id = geometry["id"].toInt() + copy * 100000;
      geometry["id"] = id;
      geometries.append(geometry);
      if (!ids.insert(id).second) continue;
      table += std::to_string(id) + "\t" + std::to_string(0.01 + (id % 97) / 400.0) + "\n";
    }
  counties["geometries"] = geometries;
  auto compact = [](const auto& json) { return QJsonDocument(json).toJson(QJsonDocument::Compact); };
  // GDAL knows a topology by its "type" near the start, where Qt's sorted keys would not put it.
  const QByteArray text = "{\"type\":\"Topology\",\"transform\":" + compact(topology["transform"].toObject()) +
                          ",\"objects\":" + compact(QJsonObject{{"counties", counties}}) +
                          ",\"arcs\":" + compact(topology["arcs"].toArray()) + "}";
  const std::string stem = folder.filePath(QString("counties-%1").arg(copies)).toStdString();
  const std::string topoPath = stem + ".topojson", tablePath = stem + ".tsv";
  QFile topo(QString::fromStdString(topoPath));
  topo.open(QIODevice::WriteOnly);
  topo.write(text);
  topo.close();
  std::ofstream(tablePath) << table;
  ScaledCounties scaled{topoPath + ":counties", tablePath, ids.size()};
  if (!topoJson) {
    const std::string geoPath = stem + ".geojson";
    GDALAllRegister();
    GDALDatasetUniquePtr from(GDALDataset::Open(topoPath.c_str(), GDAL_OF_VECTOR));
    const char* options[] = {"-f", "GeoJSON", "-sql", "SELECT id FROM counties", nullptr};
    GDALVectorTranslateOptions* translate = GDALVectorTranslateOptionsNew(const_cast<char**>(options), nullptr);
    GDALDatasetH source = from.get();
    GDALClose(GDALVectorTranslate(geoPath.c_str(), nullptr, 1, &source, translate, nullptr));
    GDALVectorTranslateOptionsFree(translate);
    scaled.layer = geoPath;
  }
  return made[{copies, topoJson}] = scaled;
}

// The program a user would write with GDAL alone: every polygon ring read, the table read into a
// hash map and joined on the key, every point projected into the conterminous Albers.
std::size_t plainReadJoinProject(const ScaledCounties& scaled) {
  const auto colon = scaled.layer.rfind(':');
  const bool named = scaled.layer.ends_with(":counties");
  GDALDatasetUniquePtr dataset(
      GDALDataset::Open(named ? scaled.layer.substr(0, colon).c_str() : scaled.layer.c_str(), GDAL_OF_VECTOR));
  OGRLayer* layer = named ? dataset->GetLayerByName("counties") : dataset->GetLayer(0);
  GDALDatasetUniquePtr tableSet(GDALDataset::Open(scaled.table.c_str(), GDAL_OF_VECTOR));
  OGRLayer* table = tableSet->GetLayer(0);
  std::unordered_map<std::string, double> values;
  for (const auto& row : *table) values.emplace(row->GetFieldAsString(0), row->GetFieldAsDouble(1));
  OGRSpatialReference wgs84, albers;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  albers.SetFromUserInput("+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m");
  albers.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> project(OGRCreateCoordinateTransformation(&wgs84, &albers));
  struct Object {
    double value = 0;
    std::vector<std::vector<double>> xs, ys;
  };
  std::vector<Object> objects;
  const int keyIndex = layer->GetLayerDefn()->GetFieldIndex("id");
  for (const auto& feature : *layer) {
    Object object;
    if (auto found = values.find(feature->GetFieldAsString(keyIndex)); found != values.end()) object.value = found->second;
    std::function<void(const OGRGeometry*)> rings = [&](const OGRGeometry* geometry) {
      if (!geometry) return;
      if (wkbFlatten(geometry->getGeometryType()) == wkbPolygon) {
        for (const OGRLinearRing* ring : *geometry->toPolygon()) {
          std::vector<double> x(ring->getNumPoints()), y(ring->getNumPoints());
          for (int i = 0; i < ring->getNumPoints(); ++i) x[i] = ring->getX(i), y[i] = ring->getY(i);
          project->Transform(x.size(), x.data(), y.data());
          object.xs.push_back(std::move(x));
          object.ys.push_back(std::move(y));
        }
      } else if (OGR_GT_IsSubClassOf(geometry->getGeometryType(), wkbGeometryCollection)) {
        for (const OGRGeometry* part : *geometry->toGeometryCollection()) rings(part);
      }
    };
    rings(feature->GetGeometryRef());
    objects.push_back(std::move(object));
  }
  return objects.size();
}

// Seconds spent in each of our three steps (the join with reading its table), so the join's growth
// with the objects shows apart.
struct Steps {
  double read = 0, join = 0, project = 0;
};

std::size_t oursReadJoinProject(const ScaledCounties& scaled, Steps& steps) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
  // In the order the host takes: the table, the layer, the join.
  auto start = Clock::now();
  const ValueTable table = readTable({scaled.table, "id", "rate"});
  steps.join += seconds(start);
  start = Clock::now();
  MapLayer layer = readLayer({scaled.layer, "id", ""});
  steps.read += seconds(start);
  start = Clock::now();
  joinValues(layer, table);
  steps.join += seconds(start);
  start = Clock::now();
  projectLayer(layer);
  steps.project += seconds(start);
  std::size_t valued = 0;
  for (const MapObject& object : layer.objects) valued += object.hasValue() ? 1 : 0;
  return valued == layer.objects.size() ? layer.objects.size() : 0;
}

// tintora-host map's reading, joining and projecting against the plain GDAL program, taking turns,
// on the counties 1, 4 and 16 times over, as TopoJSON (range 1) and GeoJSON (0).
void ReadJoinProjectAgainstPlainGdal(benchmark::State& state) {
  const ScaledCounties scaled = scaledCounties(int(state.range(0)), state.range(1) != 0);
  double ours = 0, plain = 0;
  Steps steps;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runOurs = (turn == 0) == oursFirst;
      const auto start = std::chrono::steady_clock::now();
      const std::size_t objects = runOurs ? oursReadJoinProject(scaled, steps) : plainReadJoinProject(scaled);
      (runOurs ? ours : plain) += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (objects != scaled.objects) state.SkipWithError("not every object was read and joined");
    }
    oursFirst = !oursFirst;
  }
  state.SetLabel(state.range(1) ? "TopoJSON" : "GeoJSON");
  const double runs = double(state.iterations());
  state.counters["objects"] = double(scaled.objects);
  state.counters["ours_ms"] = ours / runs * 1e3;
  state.counters["plain_ms"] = plain / runs * 1e3;
  state.counters["ratio"] = ours / plain;
  state.counters["read_ms"] = steps.read / runs * 1e3;
  state.counters["join_ms"] = steps.join / runs * 1e3;
  state.counters["project_ms"] = steps.project / runs * 1e3;
}
BENCHMARK(ReadJoinProjectAgainstPlainGdal)
    ->ArgsProduct({{1, 4, 16}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// What the host does on G0: the colours read, the legend built, the map and legend drawn.
void Recolour(benchmark::State& state) {
  const MapLayer layer = readCounties();
  const std::string file = colourFile(layer);
  MapPicture picture(layer);
  for (auto _ : state) {
    picture.setColours(readColours(file, layer).colours);
    QImage image = picture.render(kMapPictureSize);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(Recolour)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tintora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
