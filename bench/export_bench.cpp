#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "host/exchange_table.h"
#include "host/startup_model.h"
#include "lut/color_eval.h"
#include "plain_export.h"
#include "support/fakes.h"
#include "util/misc_files.h"
#include "util/numbers.h"

namespace tintora {
namespace {

constexpr int kCount = 32767;

// A program folder with col.tmp of `values` distinct values and lut.tmp of `lines` objects (their
// values spread over col.tmp's, last first), and a model that has read the values and holds a LUT of
// a few stops.
struct ExportFixture {
  testing::FakeServices env;
  MILut model;
  std::string exportInput;

  explicit ExportFixture(int values = kCount, int lines = kCount) {
    std::string valuesText;
    for (int i = 0; i < values; ++i)
      valuesText += formatSignedNumber(i * 0.25) + "," + std::to_string(1 + i % 7) + "\r\n";
    env.write("col.tmp", valuesText);
    for (int i = 0; i < lines; ++i) {
      const int value = static_cast<int>((lines - 1 - i) * static_cast<long long>(values) / lines);
      exportInput += formatSignedNumber(value * 0.25) + "," + std::to_string(100000 + i) + "\r\n";
    }
    env.write("lut.tmp", exportInput);
    model.Form_Load();
    model.LUTCtl1().editor().SetLutTable(
        {LutEntry::stop(0, kLin, 0x0000FF, 2000), LutEntry::stop(2000, kLog, 0x00FF00, 5000),
         LutEntry::stop(5000, kExp, 0xFF0000, 8191.5f), LutEntry::stop(8191.5f, kLin, 0xFFFFFF, 8191.5f)});
    model.LUTCtl1().editor().sendLutTable();
  }
};

// The plain reference with our colours, so that both write the same table.
void plainExportWithOurColours(const std::string& folder, const LUTCtl& control, bool synced = false) {
  ::plainExport(
      folder, [&](double v) { return toHostColor(control.evaluator().colorAt(static_cast<float>(v))); }, synced);
}

// Ours, from the same files: the values read as start-up reads them, then the confirmed export
// (colouring, reading lut.tmp, writing it back, notifying the host).
void ourExport(ExportFixture& f) {
  f.model.GetOrderedFile(f.env.file("col.tmp"));
  f.model.LUTCtl1_LUTDefined();
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ours and the plain reference in turns, on the same files: ratio is the median of ours over the
// median of the reference, ratio_synced over a reference that also writes through a flushed
// temporary file as ours does. All must write the same lut.tmp.
void BM_ExportAgainstPlain(benchmark::State& state) {
  ExportFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  plainExportWithOurColours(f.env.folder.folder, f.model.LUTCtl1());
  const std::string plainWritten = f.env.read("lut.tmp");
  f.env.write("lut.tmp", f.exportInput);
  ourExport(f);
  if (f.env.read("lut.tmp") != plainWritten) state.SkipWithError("the two exports wrote different tables");
  f.env.write("lut.tmp", f.exportInput);
  plainExportWithOurColours(f.env.folder.folder, f.model.LUTCtl1(), true);
  if (f.env.read("lut.tmp") != plainWritten) state.SkipWithError("the synced reference wrote another table");

  std::vector<double> ours, plain, synced;
  for (auto _ : state) {
    f.env.write("lut.tmp", f.exportInput);
    auto start = std::chrono::steady_clock::now();
    ourExport(f);
    ours.push_back(milliseconds(std::chrono::steady_clock::now() - start));

    f.env.write("lut.tmp", f.exportInput);
    start = std::chrono::steady_clock::now();
    plainExportWithOurColours(f.env.folder.folder, f.model.LUTCtl1());
    plain.push_back(milliseconds(std::chrono::steady_clock::now() - start));

    f.env.write("lut.tmp", f.exportInput);
    start = std::chrono::steady_clock::now();
    plainExportWithOurColours(f.env.folder.folder, f.model.LUTCtl1(), true);
    synced.push_back(milliseconds(std::chrono::steady_clock::now() - start));
  }
  state.counters["ours_ms"] = median(ours);
  state.counters["plain_ms"] = median(plain);
  state.counters["ratio"] = median(ours) / median(plain);
  state.counters["ratio_synced"] = median(ours) / median(synced);
  state.counters["values"] = static_cast<double>(state.range(0));
  state.counters["lines"] = static_cast<double>(state.range(1));
}
// Values and lines: both full, and a small export beside many values and beside few.
BENCHMARK(BM_ExportAgainstPlain)
    ->Args({kCount, kCount})
    ->Args({kCount, 1000})
    ->Args({1000, 1000})
    ->Args({256, kCount})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// The colour of every lut.tmp line evaluated again, as the export does: what a cache by value could
// save at most, with few values behind the most lines.
void BM_ColourEveryLine(benchmark::State& state) {
  ExportFixture f(256, kCount);
  std::vector<float> lines;
  for (int i = 0; i < kCount; ++i) lines.push_back(static_cast<float>((kCount - 1 - i) * 256LL / kCount * 0.25));
  int64_t sum = 0;
  for (auto _ : state) {
    for (float value : lines) sum += toHostColor(f.model.LUTCtl1().evaluator().colorAt(value));
    benchmark::DoNotOptimize(sum);
  }
  if (sum == 0) state.SkipWithError("no colour was evaluated");
  state.counters["lines"] = kCount;
}
BENCHMARK(BM_ColourEveryLine)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Reading col.tmp at start-up, ours (the file read once, its records checked, in order) and a plain
// reading of its two numbers a line, in turns; both must read the same values and counts.
void BM_ReadValuesAgainstPlain(benchmark::State& state) {
  ExportFixture f(static_cast<int>(state.range(0)), 1);
  const std::string path = f.env.file("col.tmp");
  auto oursRead = [&] { return orderedValues(ValuesReading(readWholeFile(path))); };
  auto plainRead = [&] {
    OrderedValues read;
    plainEachLine(plainReadAll(path), [&](std::string_view value, std::string_view count) {
      read.values.push_back(plainNumber(value));
      read.counts.push_back(plainNumber(count));
    });
    return read;
  };
  const OrderedValues expected = plainRead();
  const OrderedValues got = oursRead();
  if (got.values != expected.values || got.counts != expected.counts) state.SkipWithError("the two readings differ");
  std::vector<double> ours, plain;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(oursRead());
    ours.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(plainRead());
    plain.push_back(milliseconds(std::chrono::steady_clock::now() - start));
  }
  state.counters["ours_ms"] = median(ours);
  state.counters["plain_ms"] = median(plain);
  state.counters["ratio"] = median(ours) / median(plain);
}
BENCHMARK(BM_ReadValuesAgainstPlain)->Arg(208)->Arg(kCount)->Unit(benchmark::kMillisecond)->Iterations(200);

// The confirmed export alone: colouring, reading lut.tmp, writing it back.
void BM_ExportWholeTable(benchmark::State& state) {
  ExportFixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.env.write("lut.tmp", f.exportInput);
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
