// A whole tintora-classify run on a million distinct values, natural breaks (k = 9) against the same
// run with equal intervals: reading, classing, fit and the printed table, as a user runs it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/build_paths.h"

extern char** environ;

namespace {

constexpr int kValues = 1000000;

// A list of a million distinct numbers, one object a line, each its own 32-bit float.
const std::string& dataFile() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "tintora-classify-bench.txt").string();
    std::mt19937 random(1000000);
    std::lognormal_distribution<float> skewed(3, 1.2f);
    std::set<float> values;
    while (values.size() < kValues) values.insert(skewed(random));
    std::vector<float> shuffled(values.begin(), values.end());
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::ofstream out(file);
    char text[32];
    for (float v : shuffled) {
      std::snprintf(text, sizeof text, "%.9g\n", v);
      out << text;
    }
    return file;
  }();
  return path;
}

// Runs tintora-classify on the data with the method; the seconds it took, or -1 when it failed or
// printed other than nine classes.
double classifyRun(const char* method) {
  const std::string program = std::string(TINTORA_BIN_DIR) + "/tintora-classify";
  const std::string out = (std::filesystem::temp_directory_path() / "tintora-classify-bench.out").string();
  std::vector<std::string> args{program, dataFile(), "--method", method, "--classes", "9"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = -1;
  const bool ran = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(pid, &status, 0) == pid;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::ifstream printed(out);
  std::string line;
  int classes = 0;
  while (std::getline(printed, line)) classes += !line.empty() && line[0] >= '1' && line[0] <= '9';
  return classes == 9 ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Three runs of each, alternating; the ratio of the medians is what counts (at most 2).
void BM_ClassifyMillionJenksAgainstEqual(benchmark::State& state) {
  dataFile();
  for (auto _ : state) {
    std::vector<double> jenks, equal;
    for (int i = 0; i < 3; ++i) {
      jenks.push_back(classifyRun("jenks"));
      equal.push_back(classifyRun("equal"));
    }
    if (*std::min_element(jenks.begin(), jenks.end()) < 0 || *std::min_element(equal.begin(), equal.end()) < 0) {
      state.SkipWithError("tintora-classify failed or did not print nine classes");
      return;
    }
    state.counters["jenks_s"] = median(jenks);
    state.counters["equal_s"] = median(equal);
    state.counters["ratio"] = median(jenks) / median(equal);
  }
}
BENCHMARK(BM_ClassifyMillionJenksAgainstEqual)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
