// The map host on the bundled US counties (3231 objects, 3218 with a rate): reading and projecting
// the layer with its joined table, and recolouring: reading a lut.tmp as Tintora writes it, building
// the legend and drawing the map with its legend into a picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <string>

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
