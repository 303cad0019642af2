// Two variables on one map: 32767 objects classed on both axes by natural breaks and coloured by
// their cells, against one axis classed and coloured the plain way (its classes, its fit, a colour
// per object by its class).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "classes/bivariate.h"
#include "classes/bivariate_palettes.h"
#include "classes/class_colours.h"
#include "classes/class_fit.h"

namespace tintora {
namespace {

constexpr int kObjects = 32767;

const std::vector<BivariateObject>& objects() {
  static const std::vector<BivariateObject> made = [] {
    std::mt19937 random(32767);
    std::lognormal_distribution<double> skewed(3, 1);
    std::normal_distribution<double> normal(50, 12);
    std::vector<BivariateObject> list;
    for (int k = 0; k < kObjects; ++k) list.push_back({skewed(random), normal(random), 1});
    return list;
  }();
  return made;
}

ClassParameters naturalBreaks3() {
  ClassParameters p;
  p.method = ClassMethod::Jenks;
  p.classes = 3;
  return p;
}

double milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One axis: the objects' values, their classes and fit, and each object's colour by its class.
std::vector<int32_t> oneAxis(const std::vector<BivariateObject>& list, const std::vector<int32_t>& colours) {
  std::vector<ClassValue> pairs;
  for (const BivariateObject& o : list) pairs.push_back({o.x, o.count});
  const ClassData data(std::move(pairs));
  const Classification classes = classify(data, naturalBreaks3());
  benchmark::DoNotOptimize(fitMeasures(data, classes.classes).gvf);
  std::vector<int32_t> painted;
  painted.reserve(list.size());
  for (const BivariateObject& o : list) painted.push_back(colours[classOfValue(classes, o.x)]);
  return painted;
}

std::vector<int32_t> bothAxes(const std::vector<BivariateObject>& list, const BivariatePalette& palette) {
  BivariateClasses classes = classifyBivariate(list, naturalBreaks3(), naturalBreaks3());
  colourCells(classes, palette);
  std::vector<int32_t> painted;
  painted.reserve(list.size());
  for (int cell : classes.objectCell) painted.push_back(classes.cells[cell].colour);
  return painted;
}

// Both timed in each round, the median of five of each counting; the ratio is to stay at most 2.
void BM_BivariateAgainstOneAxis(benchmark::State& state) {
  const std::vector<BivariateObject>& list = objects();
  const BivariatePalette palette = blendedGrid(*bivariateCornersByName("blue-pink"), 3, 3);
  const std::vector<int32_t> ramp = brewerColours("YlOrRd", 3);
  for (auto _ : state) {
    std::vector<double> one, two;
    std::vector<int32_t> a, b;
    for (int i = 0; i < 5; ++i) {
      auto start = std::chrono::steady_clock::now();
      a = oneAxis(list, ramp);
      one.push_back(milliseconds(std::chrono::steady_clock::now() - start));
      start = std::chrono::steady_clock::now();
      b = bothAxes(list, palette);
      two.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
    if (a.size() != std::size_t(kObjects) || b.size() != std::size_t(kObjects))
      state.SkipWithError("not every object was coloured");
    // The work was done: the grid's corner colours both occur.
    if (std::count(b.begin(), b.end(), palette.at(0, 0)) == 0 || std::count(b.begin(), b.end(), palette.at(2, 2)) == 0)
      state.SkipWithError("the corners of the grid are not used");
    std::sort(one.begin(), one.end());
    std::sort(two.begin(), two.end());
    state.counters["one_axis_ms"] = one[2];
    state.counters["both_axes_ms"] = two[2];
    state.counters["ratio"] = two[2] / one[2];
  }
}
BENCHMARK(BM_BivariateAgainstOneAxis)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tintora
