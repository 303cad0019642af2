#include <benchmark/benchmark.h>

#include <random>

#include "host/lut_control_model.h"
#include "lut/color_eval.h"
#include "support/walk_oracle.h"

namespace tintora {
namespace {

LutTable rampOf(int stops) {
  LutTable table;
  for (int i = 0; i < stops; ++i)
    table.push_back(LutEntry::stop(static_cast<float>(i), static_cast<uint8_t>(i % 5), (i * 2654435761u) & 0xFFFFFF,
                                   static_cast<float>(i + 1)));
  return table;
}

// ClutInterpolate per value, for tables of 2, 256 and 32767 stops.
void BM_ClutInterpolate(benchmark::State& state) {
  const LutTable table = rampOf(static_cast<int>(state.range(0)));
  const LutEvaluator evaluator(table, computeStopSpans(table), 0x123456);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, static_cast<float>(state.range(0)));
  std::vector<float> values(4096);
  for (auto& v : values) v = value(random);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.colorAt(values[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClutInterpolate)->Arg(2)->Arg(256)->Arg(32767);

// The walk that an unordered table falls back to, for comparison.
void BM_ClutInterpolateWalk(benchmark::State& state) {
  const LutTable table = rampOf(static_cast<int>(state.range(0)));
  const auto spans = computeStopSpans(table);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, static_cast<float>(state.range(0)));
  std::vector<float> values(4096);
  for (auto& v : values) v = value(random);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(interpolateByWalk(table, spans, 0, values[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClutInterpolateWalk)->Arg(2)->Arg(256)->Arg(32767);

}  // namespace
}  // namespace tintora
