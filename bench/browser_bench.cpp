#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "browser/bar_drawing.h"
#include "browser/color_bar_row.h"
#include "browser/folder_lists.h"
#include "browser/lut_browser.h"
#include "browser/lut_fitting.h"
#include "large_style.h"
#include "lut/bar_slices.h"
#include "lut/lut_file.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

// A program folder whose myLuts holds `files` LUTs of 12 stops each, with every service faked.
struct Fixture {
  testing::FakeServices services;
  fs::path dir{services.folder.folder};

  explicit Fixture(int files) {
    fs::create_directories(dir / "myLuts");
    LutTable table;
    for (int k = 0; k < 12; ++k)
      table.push_back(LutEntry::stop(static_cast<float>(k * 10), static_cast<uint8_t>(k % 6),
                                     static_cast<int32_t>((k * 2654435761u) & 0xFFFFFF),
                                     static_cast<float>(k * 10 + 10)));
    const std::string text = lutFileText(0xFFFFFF, table);
    for (int i = 0; i < files; ++i)
      std::ofstream(dir / "myLuts" / ("lut" + std::to_string(i) + ".lut"), std::ios::binary) << text;
  }
  std::string lut(int i) const { return (dir / "myLuts" / ("lut" + std::to_string(i) + ".lut")).string(); }
};

// Reading one .lut file of 12 stops.
void BM_RowLoad(benchmark::State& state) {
  Fixture fixture(1);
  LutTable table;
  int32_t noData = 0;
  for (auto _ : state) {
    LoadLut(fixture.lut(0), table, noData);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_RowLoad);

// Fitting a 12-stop LUT by each option and building the table handed to the editor.
void BM_RowFit(benchmark::State& state) {
  Fixture fixture(1);
  LutTable loaded;
  int32_t noData = 0;
  LoadLut(fixture.lut(0), loaded, noData);
  const int option = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LutTable table = loaded;
    reshapeToData(table, option, 12.5f, 87.5f);
    benchmark::DoNotOptimize(buildHandOverTable(table, option, 12.5f, 87.5f, noData));
  }
}
BENCHMARK(BM_RowFit)->Arg(0)->Arg(1)->Arg(2);

// The boxes and the marker of one bar.
void BM_RowDraw(benchmark::State& state) {
  Fixture fixture(1);
  LutTable table;
  int32_t noData = 0;
  LoadLut(fixture.lut(0), table, noData);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sliceColorBar(table, 0, 110, kRowBar));
    benchmark::DoNotOptimize(placeRangeMarker(0, 110, 1222, 4410, 12.5f, 87.5f));
  }
}
BENCHMARK(BM_RowDraw);

// An option change in a browser of 200 rows: every row refits what its file gave and redraws.
void BM_RefitEveryRow(benchmark::State& state) {
  Fixture fixture(200);
  LutBrowser browser;
  browser.setDataMin(12.5f);
  browser.setDataMax(87.5f);
  browser.Form_Load();
  for (std::size_t i = 0; i < browser.files().size(); ++i) browser.FileList_Click(i);
  int16_t option = 0;
  for (auto _ : state) {
    option = static_cast<int16_t>((option + 1) % 3);
    browser.Option_Click(option);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(browser.rowCount()));
}
BENCHMARK(BM_RefitEveryRow)->Unit(benchmark::kMillisecond);

// A click on a QGIS style of 3,200 small ramps (three stops each): a row for every ramp.
void BM_AddRowsOfLargeStyle(benchmark::State& state) {
  testing::FakeServices services;
  constexpr int kRamps = 3200;
  bench::writeLargeStyleFolder(services.folder.folder, kRamps);
  for (auto _ : state) {
    LutBrowser browser;
    browser.setDataMin(12.5f);
    browser.setDataMax(87.5f);
    browser.Form_Load();
    browser.FileType_Change(1);
    browser.FileList_Click(0);
    if (browser.rowCount() != kRamps || browser.rowModel(kRamps - 1).lut().size() != 3)
      state.SkipWithError("the style did not give a row of three stops per ramp");
  }
}
BENCHMARK(BM_AddRowsOfLargeStyle)->Unit(benchmark::kMillisecond)->Iterations(1);

// Listing a folder of 1000 .lut files.
void BM_ListThousandFiles(benchmark::State& state) {
  Fixture fixture(1000);
  const std::string folder = (fixture.dir / "myLuts").string();
  for (auto _ : state) benchmark::DoNotOptimize(listFiles(folder, "*.lut"));
}
BENCHMARK(BM_ListThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
