#include <benchmark/benchmark.h>

#include "hue_circle.h"
#include "lut/channels.h"
#include "ramps/ramp_transforms.h"

namespace tintora {
namespace {

// A real ramp of that many "Lin" stops on 1 .. stops: its colours walk round the hue circle.
LutTable hueRamp(int stops) {
  LutTable table;
  for (int i = 0; i < stops; ++i) {
    table.push_back(LutEntry::stop(static_cast<float>(i + 1), kLin, bench::hueCircleColour(i, stops), static_cast<float>(i + 2)));
  }
  return table;
}

// The edit must have happened: a table on the new range, within the stop limit.
bool placed(benchmark::State& state, const TransformResult& result, double low, double high) {
  if (result.table.empty() || result.table.front().value != low || result.table.back().value != high ||
      result.table.size() > kMaxTransformStops) {
    state.SkipWithError("the transform did not give the ramp on the range");
    return false;
  }
  return true;
}

// A log10 scale of the ramp onto world-population-like data, 140 to 1.4e9.
void BM_ScaleLog10(benchmark::State& state) {
  const LutTable ramp = hueRamp(static_cast<int>(state.range(0)));
  std::size_t stops = 0;
  for (auto _ : state) {
    const TransformResult result = scaledTable(ramp, {ScaleKind::Log10, 0, {}}, 140, 1.4e9);
    if (!placed(state, result, 140, 1.4e9)) break;
    stops = result.table.size();
  }
  state.counters["stops"] = static_cast<double>(stops);
}
BENCHMARK(BM_ScaleLog10)->Arg(256)->Arg(32767)->Unit(benchmark::kMillisecond);

// The whole ramp blended again in CIELAB.
void BM_BlendInLab(benchmark::State& state) {
  const LutTable ramp = hueRamp(static_cast<int>(state.range(0)));
  std::size_t stops = 0;
  for (auto _ : state) {
    const TransformResult result = blendedTable(ramp, ColourSpace::Lab, 0, ramp.size() - 2);
    if (!placed(state, result, ramp.front().value, ramp.back().value)) break;
    stops = result.table.size();
  }
  state.counters["stops"] = static_cast<double>(stops);
}
BENCHMARK(BM_BlendInLab)->Arg(256)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
