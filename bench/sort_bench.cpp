#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "lut/sort.h"

namespace tintora {
namespace {

constexpr int kCount = 10'000'000;

enum Shape { kRandom, kSorted, kReversed, kAllEqual, kHundredDistinct, kOrganPipe };
const char* const kShapeNames[] = {"random", "sorted", "reversed", "all equal", "100 distinct", "organ-pipe"};

std::vector<double> valuesOf(Shape shape) {
  std::vector<double> v(kCount);
  std::mt19937_64 random(11);
  for (int i = 0; i < kCount; ++i) {
    switch (shape) {
      case kRandom: v[i] = std::uniform_real_distribution<double>(-1e6, 1e6)(random); break;
      case kSorted: v[i] = i; break;
      case kReversed: v[i] = kCount - i; break;
      case kAllEqual: v[i] = 42; break;
      case kHundredDistinct: v[i] = static_cast<double>(random() % 100); break;
      case kOrganPipe: v[i] = i < kCount / 2 ? i : kCount - i; break;
    }
  }
  return v;
}

template <bool kStd>
void BM_Sort(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const std::vector<double> input = valuesOf(shape);
  std::vector<double> values;
  for (auto _ : state) {
    state.PauseTiming();
    values = input;
    state.ResumeTiming();
    if constexpr (kStd) {
      std::sort(values.begin(), values.end());
    } else {
      SortRange(values, 0, kCount - 1);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetLabel(kShapeNames[shape]);
  state.SetItemsProcessed(state.iterations() * kCount);
}

// SortRange against std::sort on 10 million values of each shape.
BENCHMARK(BM_Sort<false>)->Name("SortRange")->DenseRange(kRandom, kOrganPipe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<true>)->Name("std::sort")->DenseRange(kRandom, kOrganPipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
