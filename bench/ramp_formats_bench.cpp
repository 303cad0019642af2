#include <benchmark/benchmark.h>

#include "hue_circle.h"
#include "ramps/cpt_format.h"
#include "ramps/gdal_colour_text.h"
#include "ramps/qgis_style.h"

namespace tintora {
namespace {

// Every method in turn; `jumps` gives random colours (every shaped interval a full jump, the worst
// case for sampling), else the colours walk round the hue circle as a real ramp of that many stops.
Ramp rampOf(int stops, bool jumps) {
  Ramp ramp;
  for (int i = 0; i < stops; ++i) {
    int32_t color = static_cast<int32_t>((i * 2654435761u) & 0xFFFFFF);
    if (!jumps) color = bench::hueCircleColour(i, stops);
    ramp.table.push_back(
        LutEntry::stop(static_cast<float>(i), static_cast<uint8_t>(i % 6), color, static_cast<float>(i + 1)));
  }
  return ramp;
}

// A table written as GDAL colour text, shaped intervals sampled: 32767 stops of a real ramp, and 256
// stops of full jumps.
void BM_WriteGdalColourText(benchmark::State& state) {
  const Ramp ramp = rampOf(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(gdalColourText(ramp, {}));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteGdalColourText)->Args({32767, 0})->Args({256, 1})->Unit(benchmark::kMillisecond);

// The written palette read back.
void BM_ReadCpt(benchmark::State& state) {
  const std::string text = cptText(rampOf(static_cast<int>(state.range(0)), false), {});
  for (auto _ : state) benchmark::DoNotOptimize(readCpt(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadCpt)->Arg(32767)->Unit(benchmark::kMillisecond);

// A hostile style: one colour ramp element with 200,000 attributes (2.4 MB), read whole.
void BM_ReadQgisElementOfManyAttributes(benchmark::State& state) {
  std::string text = "<qgis_style><colorramps><colorramp type=\"gradient\" name=\"x\"";
  for (int k = 0; k < 200000; ++k) text += " a" + std::to_string(k) + "=\"1\"";
  text +=
      "><prop k=\"color1\" v=\"0,0,0,255\"/><prop k=\"color2\" v=\"1,1,1,255\"/></colorramp></colorramps></qgis_style>";
  for (auto _ : state) {
    const RampReadResult read = readQgisStyle(text);
    if (read.ramps.size() != 1) state.SkipWithError("the ramp was not read");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadQgisElementOfManyAttributes)->Unit(benchmark::kMillisecond);

// A hostile palette: 10,000 HSV slices each round the hue circle (238 KB), read within the stops a
// LUT holds.
void BM_ReadCptOfTenThousandHsvSlices(benchmark::State& state) {
  std::string text = "# COLOR_MODEL = HSV\n";
  for (int k = 0; k < 10000; ++k) text += std::to_string(k) + " 0-1-1 " + std::to_string(k + 1) + " 359-1-1\n";
  for (auto _ : state) {
    const RampReadResult read = readCpt(text);
    if (read.ramps.size() != 1 || read.ramps[0].table.size() > 32767) state.SkipWithError("not read within the limit");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadCptOfTenThousandHsvSlices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
