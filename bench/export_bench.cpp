#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/startup_model.h"
#include "support/fakes.h"
#include "util/misc_files.h"
#include "util/numbers.h"

namespace tintora {
namespace {

constexpr int kCount = 32767;

// A program folder with col.tmp of 32767 distinct values and lut.tmp of 32767 objects, and a model
// that has read the values and holds a LUT of a few stops.
struct ExportFixture {
  testing::FakeServices env;
  MILut model;
  std::string exportInput;

  ExportFixture() {
    std::string values;
    for (int i = 0; i < kCount; ++i) values += formatSignedNumber(i * 0.25) + "," + std::to_string(1 + i % 7) + "\r\n";
    env.write("col.tmp", values);
    for (int i = 0; i < kCount; ++i)
      exportInput += formatSignedNumber((kCount - 1 - i) * 0.25) + "," + std::to_string(100000 + i) + "\r\n";
    env.write("lut.tmp", exportInput);
    model.Form_Load();
    model.LUTCtl1().editor().SetLutTable({LutEntry::stop(0, kLin, 0x0000FF, 2000), LutEntry::stop(2000, kLog, 0x00FF00, 5000),
                                          LutEntry::stop(5000, kExp, 0xFF0000, 8191.5f),
                                          LutEntry::stop(8191.5f, kLin, 0xFFFFFF, 8191.5f)});
    model.LUTCtl1().editor().sendLutTable();
  }
};

// The whole export of the confirmed LUT: colouring, reading lut.tmp, writing it back.
void BM_ExportWholeTable(benchmark::State& state) {
  ExportFixture f;
  const CellTable values = f.model.InputArray;  // the export overwrites the counts with colours
  for (auto _ : state) {
    state.PauseTiming();
    f.env.write("lut.tmp", f.exportInput);
    f.model.InputArray = values;
    state.ResumeTiming();
    f.model.LUTCtl1_LUTDefined();
  }
  state.counters["lines"] = kCount;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.exportInput.size()));
}
BENCHMARK(BM_ExportWholeTable)->Unit(benchmark::kMillisecond);

// Copying a file of lut.tmp's size, for scale.
void BM_CopyFileOfTheSameSize(benchmark::State& state) {
  ExportFixture f;
  const auto from = f.env.file("lut.tmp");
  const auto to = f.env.file("copy.tmp");
  for (auto _ : state) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.exportInput.size()));
}
BENCHMARK(BM_CopyFileOfTheSameSize)->Unit(benchmark::kMillisecond);

// Reading and rewriting through the file helpers alone, without the colouring.
void BM_ReadAndReplaceOnly(benchmark::State& state) {
  ExportFixture f;
  const auto path = f.env.file("lut.tmp");
  for (auto _ : state) {
    const std::string bytes = readWholeFile(path);
    replaceFile(path, bytes);
  }
}
BENCHMARK(BM_ReadAndReplaceOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
