// Classification at the editor's limit of 32767 distinct values: natural breaks by divide and conquer
// against the plain O(k m^2) programme, and every method as the Classes window runs it on a change of
// method or k (classes, fit read-outs, colours and stops).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>

#include "classes/class_colours.h"
#include "classes/class_fit.h"
#include "classes/class_stops.h"
#include "classes/classification.h"
#include "classes/natural_breaks.h"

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

// The Classes window's steps of k on one table kept for the data: 5, then 9 and 15 (each extends the
// layers from the last), then 5 again (a lookup); each must give the optimum a run for its k alone
// gives.
void BM_NaturalBreaksTableSteps(benchmark::State& state) {
  const ClassData& data = skewedData();
  std::map<int, std::vector<std::size_t>> alone;
  for (int k : {5, 9, 15}) alone[k] = naturalBreaks(data, k).ends;
  for (auto _ : state) {
    NaturalBreaksTable table(data);
    for (int k : {5, 9, 15, 5}) {
      table.extendTo(k);
      if (table.breaks(k).ends != alone[k]) state.SkipWithError("the table's optimum differs from the run's");
    }
  }
}
BENCHMARK(BM_NaturalBreaksTableSteps)->Unit(benchmark::kMillisecond);

// The plain programme a user writes: prefix sums and the O(k m^2) table in double, the earliest
// split on ties. It gives the class ends.
std::vector<std::size_t> plainNaturalBreaks(const ClassData& data, int k) {
  const std::size_t m = data.size();
  std::vector<double> w(m + 1), s(m + 1), q(m + 1);
  for (std::size_t i = 0; i < m; ++i) {
    const double c = data.count(i), v = data.value(i);
    w[i + 1] = w[i] + c;
    s[i + 1] = s[i] + c * v;
    q[i + 1] = q[i] + c * v * v;
  }
  const auto cost = [&](std::size_t from, std::size_t to) {
    const double sum = s[to] - s[from];
    return q[to] - q[from] - sum * sum / (w[to] - w[from]);
  };
  std::vector<double> previous(m + 1), current(m + 1);
  std::vector<std::vector<std::size_t>> split(static_cast<std::size_t>(k), std::vector<std::size_t>(m + 1));
  for (std::size_t j = 1; j <= m; ++j) previous[j] = cost(0, j);
  for (int c = 2; c <= k; ++c) {
    for (std::size_t j = static_cast<std::size_t>(c); j <= m; ++j) {
      double best = INFINITY;
      std::size_t at = static_cast<std::size_t>(c - 1);
      for (std::size_t i = static_cast<std::size_t>(c - 1); i < j; ++i) {
        const double v = previous[i] + cost(i, j);
        if (v < best) {
          best = v;
          at = i;
        }
      }
      current[j] = best;
      split[static_cast<std::size_t>(c - 1)][j] = at;
    }
    std::swap(previous, current);
  }
  std::vector<std::size_t> ends(static_cast<std::size_t>(k), m);
  for (std::size_t c = static_cast<std::size_t>(k), j = m; c >= 2; --c) ends[c - 2] = j = split[c - 1][j];
  return ends;
}

// The plain programme takes seconds: it runs once, ours five times (the median counts), and both must
// give the same partition.
void BM_NaturalBreaksAgainstPlain(benchmark::State& state) {
  const ClassData& data = skewedData();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::vector<std::size_t> plain = plainNaturalBreaks(data, 9);
    const double plainMs = milliseconds(std::chrono::steady_clock::now() - start);
    std::vector<double> ours;
    NaturalBreaks fast;
    for (int i = 0; i < 5; ++i) {
      start = std::chrono::steady_clock::now();
      fast = naturalBreaks(data, 9);
      ours.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
    if (fast.ends != plain) state.SkipWithError("the two programmes give different partitions");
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
    const std::vector<float> stops =
        classStopValues(c, data, static_cast<float>(data.min()), static_cast<float>(data.max()));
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
