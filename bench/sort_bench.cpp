/*
 * Times SortRange against std::sort on doubles in several input orders and checks that both end
 * with equal vectors. The input is built once per shape; each iteration then copies it and sorts
 * it both ways, adding the times to two sums. The counters come from these sums, because the
 * library's own time also covers the copies.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "lut/sort.h"

namespace tintora {
namespace {

constexpr int kCount = 10'000'000;

enum Shape { kRandom, kSorted, kReversed, kAllEqual, kHundredDistinct, kOrganPipe };
// Indexed by Shape, so the order must match the enum.
const char* const kShapeNames[] = {"random", "sorted", "reversed", "all equal", "100 distinct", "organ-pipe"};

std::vector<double> valuesOf(Shape shape) {
  std::vector<double> v(kCount);
  // The fixed seed gives every run the same values.
  std::mt19937_64 random(11);
  for (int i = 0; i < kCount; ++i) {
    switch (shape) {
      case kRandom: v[i] = std::uniform_real_distribution<double>(-1e6, 1e6)(random); break;
      case kSorted: v[i] = i; break;
      case kReversed: v[i] = kCount - i; break;
      case kAllEqual: v[i] = 42; break;
      case kHundredDistinct: v[i] = static_cast<double>(random() % 100); break;
      // Climbs from 0 to 4,999,999, then falls from 5,000,000 to 1.
      case kOrganPipe: v[i] = i < kCount / 2 ? i : kCount - i; break;
    }
  }
  return v;
}

// SortRange and std::sort on the same 10 million values of each shape, taking turns in one run, with
// SortRange as a ratio of std::sort's time.
void BM_SortAgainstStd(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const std::vector<double> input = valuesOf(shape);
  std::vector<double> ours, theirs;
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, stdSeconds = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      // With oursFirst true, pass 0 runs SortRange; with it false, pass 1 does.
      const bool runOurs = (pass == 0) == oursFirst;
      std::vector<double>& values = runOurs ? ours : theirs;
      // Copied before the clock starts; without it, later iterations would sort already sorted
      // values.
      values = input;
      const auto start = Clock::now();
      if (runOurs) {
        SortRange(values, 0, kCount - 1);
      } else {
        std::sort(values.begin(), values.end());
      }
      benchmark::DoNotOptimize(values.data());
      benchmark::ClobberMemory();
      (runOurs ? oursSeconds : stdSeconds) += std::chrono::duration<double>(Clock::now() - start).count();
    }
    oursFirst = !oursFirst;
  }
  // Compares the last iteration's results only.
  if (ours != theirs) state.SkipWithError("SortRange and std::sort disagree");
  state.SetLabel(kShapeNames[shape]);
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursSeconds / runs * 1e3;
  state.counters["std_ms"] = stdSeconds / runs * 1e3;
  state.counters["ratio"] = oursSeconds / stdSeconds;
}
// DenseRange includes both ends, so kOrganPipe must stay the last shape.
BENCHMARK(BM_SortAgainstStd)->DenseRange(kRandom, kOrganPipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
