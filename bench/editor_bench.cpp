#include <benchmark/benchmark.h>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "editor/editor_model.h"
#include "editorwindows/colour_checks.h"
#include "host/lut_control_model.h"
#include "hue_circle.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora {
namespace {

constexpr int kStops = StopTable::kMaxRows;

struct Services {
  testing::FakeExit exit;  // the confirming buttons may end the program
  testing::FakeSeparator separator;
  ScopedService<ProgramExit> exitScope{exit};
  ScopedService<DecimalSeparator> separatorScope{separator};
};

CellTable distinctValues(int n) {
  CellTable pairs(1, n, 1, 2);
  for (int i = 1; i <= n; ++i) {
    pairs.at(i, 1) = Cell(i * 0.5);
    pairs.at(i, 2) = Cell(static_cast<double>(1 + i % 17));
  }
  return pairs;
}

LutTable rampOf(int stops) {
  LutTable table;
  for (int i = 0; i < stops; ++i)
    table.push_back(
        LutEntry::stop(static_cast<float>(i), static_cast<uint8_t>(i % 6), (i * 2654435761u) & 0xFFFFFF, 0));
  return table;
}

// "Individual values" over 32767 distinct values: 32765 stops added.
void BM_IndividualValues(benchmark::State& state) {
  Services services;
  const CellTable pairs = distinctValues(kStops);
  for (auto _ : state) {
    state.PauseTiming();
    auto control = std::make_unique<LUTCtl>();
    CellTable values = pairs;
    control->SetValues(values, -1, 2);
    state.ResumeTiming();
    control->editor().Indiv_Click();
    if (control->editor().rowCount() != kStops) {
      state.SkipWithError("a stop is missing");
      break;
    }
    state.PauseTiming();
    control.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IndividualValues)->Unit(benchmark::kMillisecond);

// One mouse move of a grabbed stop in a table of 32767 stops: the stop, its neighbours' limits, its
// tab, the whole colour bar and the table rebuilt.
void BM_DragMove(benchmark::State& state) {
  Services services;
  LUTCtl control;
  LutEditor& editor = control.editor();
  CellTable range = distinctValues(2);  // the data range spans the stops
  range.at(1, 1) = Cell(0.0);
  range.at(2, 1) = Cell(static_cast<double>(state.range(0) - 1));
  control.SetValues(range, -1, 2);
  editor.SetLutTable(rampOf(static_cast<int>(state.range(0))));
  const int middle = editor.rowCount() / 2;
  editor.GraphColorTab_MouseDown(middle, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
  const float base = static_cast<float>(middle);
  int i = 0;
  for (auto _ : state) {
    const float x = base - 0.4f + 0.1f * (i++ % 8);
    editor.Graph_MouseMove(0, 0, x, 1);
    if (editor.row(middle).GetValue() != x) {
      state.SkipWithError("the grabbed stop did not move");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMove)->Arg(3)->Arg(256)->Arg(kStops)->Unit(benchmark::kMicrosecond);

// The same drag over 32767 distinct values with a stop each, and every interval's objects counted
// afresh after each move, as the details panel's table shows them.
void BM_DragMoveWithCounts(benchmark::State& state) {
  Services services;
  LUTCtl control;
  LutEditor& editor = control.editor();
  CellTable values = distinctValues(kStops);
  control.SetValues(values, -1, 2);
  editor.Indiv_Click();
  const int middle = editor.rowCount() / 2;
  editor.GraphColorTab_MouseDown(middle, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
  const float base = editor.row(middle).GetValue();
  int i = 0;
  double objects = 0;
  for (auto _ : state) {
    const float x = base - 0.4f + 0.1f * (i++ % 8);
    editor.Graph_MouseMove(0, 0, x, 1);
    if (editor.row(middle).GetValue() != x) {
      state.SkipWithError("the grabbed stop did not move");
      break;
    }
    for (int k = 0; k + 1 < editor.rowCount(); ++k) objects += editor.intervalObjects(k);
  }
  benchmark::DoNotOptimize(objects);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMoveWithCounts)->Unit(benchmark::kMicrosecond);

// Adding one stop in the middle of 32767 stops (the rows above it move up one place).
void BM_AddStopInTheMiddle(benchmark::State& state) {
  Services services;
  LUTCtl control;
  LutEditor& editor = control.editor();
  const LutTable table = rampOf(kStops - 1);
  for (auto _ : state) {
    state.PauseTiming();
    editor.SetLutTable(table);
    state.ResumeTiming();
    editor.Graph_MouseUp(LutEditor::kLeftButton, 0, kStops / 2 + 0.5f, 1);
    if (editor.rowCount() != kStops) {
      state.SkipWithError("no stop was added");
      break;
    }
  }
}
BENCHMARK(BM_AddStopInTheMiddle)->Unit(benchmark::kMillisecond);

// The heap an editor of 32767 stops holds beyond an editor of 2.
void BM_MemoryOf32767Stops(benchmark::State& state) {
  Services services;
  for (auto _ : state) {
#if defined(__GLIBC__)
    const std::size_t before = mallinfo2().uordblks;
#endif
    auto control = std::make_unique<LUTCtl>();
    control->editor().SetLutTable(rampOf(kStops));
#if defined(__GLIBC__)
    state.counters["MiB"] = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
#endif
    state.counters["bytes/stop"] = state.counters["MiB"] * 1024.0 * 1024.0 / kStops;
    benchmark::DoNotOptimize(control.get());
  }
}
BENCHMARK(BM_MemoryOf32767Stops)->Iterations(1)->Unit(benchmark::kMillisecond);

// The details panel's colour checks once a drag pauses, over 32767 classes round the hue circle
// (each close to its neighbours): the drag recoloured the two classes beside the moved stop red, in
// turn with their own colours back, so the two pairs they make with the classes outside are far
// apart or close again. Kept between checks (ColourChecker), and afresh for comparison; both check
// the count of close pairs each time.
void colourChecksAfterDrag(benchmark::State& state, bool kept) {
  std::vector<int32_t> classes;
  for (int i = 0; i < kStops - 1; ++i) classes.push_back(bench::hueCircleColour(i, kStops - 1));
  const std::size_t middle = classes.size() / 2;
  const int32_t own[2] = {classes[middle], classes[middle + 1]};
  ColourChecker checker;
  auto closePairs = [&] {
    int more = 0;
    const std::size_t shown =
        (kept ? checker.warnings(classes, 5, more) : ColourChecker().warnings(classes, 5, more)).size();
    return shown + static_cast<std::size_t>(more);
  };
  const std::size_t before = closePairs();
  int i = 0;
  for (auto _ : state) {
    const bool red = i++ % 2 == 0;
    classes[middle] = red ? composeColor(200, 30, 30) : own[0];
    classes[middle + 1] = red ? composeColor(202, 30, 30) : own[1];
    if ((closePairs() < before) != red) {
      state.SkipWithError("the recoloured classes did not change the close pairs");
      break;
    }
  }
}
void BM_ColourChecksAfterDrag(benchmark::State& state) {
  colourChecksAfterDrag(state, true);
}
void BM_ColourChecksAfreshAfterDrag(benchmark::State& state) {
  colourChecksAfterDrag(state, false);
}
BENCHMARK(BM_ColourChecksAfterDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourChecksAfreshAfterDrag)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
