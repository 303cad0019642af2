/*
 * Measures how fast a colour is looked up for a value, at 2, 256 and 32767 stops. The first two
 * benchmarks time single lookups, by the evaluator and by the walk, over identical tables and
 * values, so their times compare directly. The last one colours a large array with both the
 * evaluator and a plain binary search, and first requires equal colours, so a ratio is reported
 * only for matching results. Tables, spans and random values are made before the timed loops and
 * are not counted.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "host/lut_control_model.h"
#include "lut/color_eval.h"
#include "support/walk_oracle.h"

namespace tintora {
namespace {

// Stops lie at 0, 1, 2 and so on, each ending where the next begins. The unsigned product wraps
// and the mask keeps 24 bits, so the colours are scattered but repeatable: stop 1 gets 0x3779B1.
LutTable rampOf(int stops) {
  LutTable table;
  for (int i = 0; i < stops; ++i)
    table.push_back(LutEntry::stop(static_cast<float>(i), static_cast<uint8_t>(i % 5), (i * 2654435761u) & 0xFFFFFF,
                                   static_cast<float>(i + 1)));
  return table;
}

// The colour of one value, for tables of 2, 256 and 32767 stops.
void BM_ClutInterpolate(benchmark::State& state) {
  const LutTable table = rampOf(static_cast<int>(state.range(0)));
  const LutEvaluator evaluator(table, computeStopSpans(table), 0x123456);
  std::mt19937 random(7);
  // The stops end at one less than the upper limit, so values also fall outside the ramp: with 2
  // stops, about two thirds of them do.
  std::uniform_real_distribution<float> value(-1.0f, static_cast<float>(state.range(0)));
  std::vector<float> values(4096);
  for (auto& v : values) v = value(random);
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division, which works because 4096 is a power of two.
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

// The plain way to colour values, as a user would write it: the stops sorted in a vector, the interval
// found by std::upper_bound, the channels blended linearly and rounded by nearbyint.
class PlainLinearLut {
 public:
  struct Stop {
    float value;
    int32_t color;
  };
  // The stops must come in ascending order and not be empty: nothing here sorts them, and colorAt
  // reads the last one.
  PlainLinearLut(std::vector<Stop> stops, int32_t noData) : stops_(std::move(stops)), noData_(noData) {}

  int32_t colorAt(float v) const {
    // Finds the first stop strictly above v, so a value on a stop starts its own interval with t =
    // 0, and equal stops never give a zero divisor below.
    const auto above =
        std::upper_bound(stops_.begin(), stops_.end(), v, [](float x, const Stop& s) { return x < s.value; });
    // No stop is above v: the last stop's own value still has its colour, while larger values and
    // NaN get the no-data colour.
    if (above == stops_.end()) return v == stops_.back().value ? stops_.back().color : noData_;
    if (above == stops_.begin()) return noData_;
    const Stop& a = above[-1];
    const Stop& b = above[0];
    const double t = (v - a.value) / (b.value - a.value);
    auto channel = [t](int32_t x, int32_t y, int shift) {
      const int from = (x >> shift) & 255, to = (y >> shift) & 255;
      // Halves go to the even number in the default rounding mode: from 10 to 20 at t = 0.25 is
      // 12.5, giving 12.
      return static_cast<int32_t>(std::nearbyint((1.0 - t) * from + to * t)) << shift;
    };
    return channel(a.color, b.color, 0) | channel(a.color, b.color, 8) | channel(a.color, b.color, 16);
  }

 private:
  std::vector<Stop> stops_;
  int32_t noData_;
};

// Colouring 10 million values with a linear ramp of 2, 256 or 32767 stops: ours and the plain way in
// the same run, taking turns, with ours as a ratio of the plain way's time. The colours must agree.
void BM_ColourTenMillion(benchmark::State& state) {
  const int stops = static_cast<int>(state.range(0));
  constexpr std::size_t kValues = 10'000'000;
  constexpr int32_t kNoData = 0x123456;
  LutTable table;
  std::vector<PlainLinearLut::Stop> plainStops;
  for (int i = 0; i < stops; ++i) {
    const int32_t color = static_cast<int32_t>((i * 2654435761u) & 0xFFFFFF);
    // All stops are kLin because the plain class can only blend linearly.
    table.push_back(LutEntry::stop(static_cast<float>(i), kLin, color, static_cast<float>(i + 1)));
    plainStops.push_back({static_cast<float>(i), color});
  }
  const LutEvaluator ours(table, computeStopSpans(table), kNoData);
  const PlainLinearLut plain(std::move(plainStops), kNoData);
  // Most values inside the ramp, a few beside it.
  std::mt19937 random(7);
  const float span = static_cast<float>(stops - 1);
  std::uniform_real_distribution<float> value(-0.01f * span, 1.01f * span);
  std::vector<float> values(kValues);
  for (auto& v : values) v = value(random);
  // Random floats rarely hit a stop exactly, so some are planted to check the boundary cases, the
  // last stop included.
  for (int i = 0; i < 100; ++i) values[random() % kValues] = static_cast<float>(random() % stops);  // on stops

  std::vector<int32_t> colours(kValues), expected(kValues);
  for (std::size_t i = 0; i < kValues; ++i) {
    colours[i] = ours.colorAt(values[i]);
    expected[i] = plain.colorAt(values[i]);
  }
  if (colours != expected) {
    state.SkipWithError("the plain way gives other colours");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, plainSeconds = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      // With oursFirst true, pass 0 is ours and pass 1 plain; with it false, the reverse.
      const bool runOurs = (pass == 0) == oursFirst;
      const auto start = Clock::now();
      if (runOurs) {
        for (std::size_t i = 0; i < kValues; ++i) colours[i] = ours.colorAt(values[i]);
      } else {
        for (std::size_t i = 0; i < kValues; ++i) expected[i] = plain.colorAt(values[i]);
      }
      benchmark::DoNotOptimize(runOurs ? colours.data() : expected.data());
      // Comes before the clock is read, so the colour writes count as used and stay within the
      // timed span.
      benchmark::ClobberMemory();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      (runOurs ? oursSeconds : plainSeconds) += seconds;
    }
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations()) * kValues;
  state.counters["ours_ns"] = oursSeconds / n * 1e9;
  state.counters["plain_ns"] = plainSeconds / n * 1e9;
  state.counters["ratio"] = oursSeconds / plainSeconds;
}
BENCHMARK(BM_ColourTenMillion)->Arg(2)->Arg(256)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
