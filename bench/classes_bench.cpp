// Classification at the editor's limit of 32767 distinct values: natural breaks by divide and conquer
// against the plain O(k m^2) programme, and every method as the Classes window runs it on a change of
// method or k (classes, fit read-outs, colours and stops).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "classes/class_colours.h"
#include "classes/class_stops.h"
#include "classes/class_fit.h"
#include "classes/classification.h"
#include "classes/natural_breaks.h"
#include "support/natural_breaks_plain.h"

namespace tintora {
namespace {

constexpr int kValues = 32767;

const ClassData& skewedData() {
  static const ClassData data = [] {
    std::mt19937 random(32767);
    std::lognormal_distribution<double> skewed(3, 1);
    std::vector<ClassValue> pairs;
    while (pairs.size() < kValues) pairs.push_back({skewed(random), static_cast<double>(1 + random() % 20)});
    ClassData made(pairs);
    return made;
  }();
  return data;
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_NaturalBreaks(benchmark::State& state) {
  const ClassData& data = skewedData();
  if (data.size() != kValues) state.SkipWithError("the values are not all distinct");
  for (auto _ : state) {
    const NaturalBreaks breaks = naturalBreaks(data, 9);
    if (breaks.ends.size() != 9) state.SkipWithError("no nine classes");
    benchmark::DoNotOptimize(breaks.ends.data());
  }
}
BENCHMARK(BM_NaturalBreaks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The plain programme takes seconds: it runs once, ours five times (the median counts), and both must
// give the same partition.
void BM_NaturalBreaksAgainstPlain(benchmark::State& state) {
  const ClassData& data = skewedData();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const NaturalBreaks plain = testing::plainNaturalBreaks(data, 9);
    const double plainMs = milliseconds(std::chrono::steady_clock::now() - start);
    std::vector<double> ours;
    NaturalBreaks fast;
    for (int i = 0; i < 5; ++i) {
      start = std::chrono::steady_clock::now();
      fast = naturalBreaks(data, 9);
      ours.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
    if (fast.ends != plain.ends) state.SkipWithError("the two programmes give different partitions");
    std::sort(ours.begin(), ours.end());
    state.counters["ours_ms"] = ours[2];
    state.counters["plain_ms"] = plainMs;
    state.counters["speedup"] = plainMs / ours[2];
  }
}
BENCHMARK(BM_NaturalBreaksAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the window does when the method or k changes.
void BM_Method(benchmark::State& state) {
  const ClassData& data = skewedData();
  const ClassMethod method = classMethods()[static_cast<std::size_t>(state.range(0))].method;
  state.SetLabel(methodName(method));
  ClassParameters p;
  p.method = method;
  p.classes = 7;
  p.width = 10;
  p.percentiles = {1, 10, 50, 90, 99};
  p.breaks = {5, 10, 20, 40, 80};
  ColourSource colours;
  colours.scheme = "YlGnBu";
  for (auto _ : state) {
    const Classification c = classify(data, p);
    if (!c.ok() || c.classCount() < 2) state.SkipWithError("no classes");
    const FitMeasures fit = fitMeasures(data, c.classes);
    const ClassColours painted = classColours(c, colours, false);
    const std::vector<float> stops = classStopValues(c, data, static_cast<float>(data.min()), static_cast<float>(data.max()));
    benchmark::DoNotOptimize(fit.gvf);
    benchmark::DoNotOptimize(painted.colours.data());
    benchmark::DoNotOptimize(stops.data());
  }
}
BENCHMARK(BM_Method)->DenseRange(0, static_cast<int>(classMethods().size()) - 1)->Unit(benchmark::kMillisecond);

void BM_SuggestClassCount(benchmark::State& state) {
  for (auto _ : state) {
    const int k = suggestClassCount(skewedData());
    if (k < 2) state.SkipWithError("no suggestion");
    benchmark::DoNotOptimize(k);
  }
}
BENCHMARK(BM_SuggestClassCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
