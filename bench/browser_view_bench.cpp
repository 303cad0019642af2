// The browser window's benchmarks; editor_view_bench.cpp brings the main.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <memory>

#include "browser/color_bar_row_widget.h"
#include "browser/lut_browser_window.h"
#include "large_style.h"
#include "support/fakes.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

// A click on a QGIS style of 3,200 small ramps in the browser window's file list: a row widget for
// every ramp, laid out and painted.
void BM_WindowAddsRowsOfLargeStyle(benchmark::State& state) {
  testing::FakeServices services;
  constexpr int kRamps = 3200;
  bench::writeLargeStyleFolder(services.folder.folder, kRamps);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<LutBrowserWindow>();
    window->model().setDataMin(12.5f);
    window->model().setDataMax(87.5f);
    window->show();
    window->model().FileType_Change(1);
    auto* files = window->findChild<QListWidget*>("FileList");
    QApplication::processEvents();
    state.ResumeTiming();
    emit files->itemClicked(files->item(0));
    QApplication::processEvents();
    state.PauseTiming();
    if (window->model().rowCount() != kRamps || window->findChildren<ColorBarRowWidget*>().size() != kRamps ||
        !window->rowWidget(kRamps - 1)->isVisible())
      state.SkipWithError("the style did not give a row widget per ramp");
    window.reset();  // closing the window is not part of the click
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowAddsRowsOfLargeStyle)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tintora
