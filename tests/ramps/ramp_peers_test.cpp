// Tintora's colour files against the real peers: GDAL's gdaldem colours a raster with them as Tintora
// does, and GMT's own palettes (gmt-common) read back to their own colours. Both skip when the peer
// is not installed, unless TINTORA_REQUIRE_PEERS is set (the test scripts install them and set it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_files.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;

bool peersRequired() {
  return std::getenv("TINTORA_REQUIRE_PEERS") != nullptr;
}

#define SKIP_OR_FAIL(why)  \
  do {                     \
    if (peersRequired()) { \
      FAIL() << why;       \
    } else {               \
      GTEST_SKIP() << why; \
    }                      \
  } while (0)

bool hasProgram(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

LutEntry stop(double value, int method, int32_t color) {
  return LutEntry{value, double(method), double(color), 0, true};
}

Ramp peerRamp() {
  Ramp ramp;
  ramp.noDataColor = 0x123456;
  ramp.table = {stop(-250, kLin, 0x0000FF),    stop(-100.5, kLog, 0x20A0F0),  stop(50.25, kExp, 0xFF0000),
                stop(300, kLogPlus, 0x208040), stop(520, kExpPlus, 0xFFFFFF), stop(700, kNone, 0x404040),
                stop(900, kLin, 0x00FF00),     stop(900, kLin, 0x8000FF),     stop(1300.75, kLin, 0),
                stop(1750, kLin, 0x00FFFF)};
  fillUpperValues(ramp.table);
  return ramp;
}

// Values across the ramp, both ends among them (the percent form takes the raster's own range).
std::vector<double> rasterValues() {
  std::vector<double> values;
  for (int k = 0; k < 200; ++k) values.push_back(-250 + k * 10.0037);
  values.push_back(1750);
  return values;
}

class Workspace {
 public:
  Workspace()
      : path_(fs::temp_directory_path() /
              ("tintora-peer-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::create_directories(path_);
  }
  ~Workspace() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The cells of a one-band ASCII grid, header skipped.
std::vector<int> gridCells(const std::string& path) {
  std::ifstream in(path);
  std::vector<int> cells;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || std::isalpha(static_cast<unsigned char>(line[0]))) continue;
    std::istringstream fields(line);
    int v = 0;
    while (fields >> v) cells.push_back(v);
  }
  return cells;
}

// gdaldem's colours for the values with the colour file; an empty result when it failed.
std::vector<int32_t> gdaldemColours(const Workspace& work, const std::vector<double>& values,
                                    const std::string& colours) {
  std::ostringstream grid;
  grid.precision(17);
  grid << "ncols " << values.size() + 1 << "\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n";
  for (double v : values) grid << v << " ";
  grid << "-9999\n";
  writeText(work.file("in.asc"), grid.str());
  fs::remove(work.file("in.asc.aux.xml"));
  const std::string relief = "gdaldem color-relief -q " + work.file("in.asc") + " " + colours + " " +
                             work.file("out.tif") + " >/dev/null 2>&1";
  if (std::system(relief.c_str()) != 0) return {};
  std::vector<std::vector<int>> bands;
  for (int band = 1; band <= 3; ++band) {
    const std::string asc = work.file("band" + std::to_string(band) + ".asc");
    const std::string translate = "gdal_translate -q -of AAIGrid -b " + std::to_string(band) + " " +
                                  work.file("out.tif") + " " + asc + " >/dev/null 2>&1";
    if (std::system(translate.c_str()) != 0) return {};
    bands.push_back(gridCells(asc));
  }
  std::vector<int32_t> cells;
  for (std::size_t k = 0; k < bands[0].size() && k < bands[1].size() && k < bands[2].size(); ++k)
    cells.push_back(composeColor(bands[0][k], bands[1][k], bands[2][k]));
  return cells;
}

int channelDistance(int32_t a, int32_t b) {
  return std::max({std::abs(ColorRed(a) - ColorRed(b)), std::abs(ColorGreen(a) - ColorGreen(b)),
                   std::abs(ColorBlue(a) - ColorBlue(b))});
}

}  // namespace

TEST(RampPeers, GdaldemColoursAsTintoraDoes) {
  if (!hasProgram("gdaldem") || !hasProgram("gdal_translate")) SKIP_OR_FAIL("gdaldem is not installed (gdal-bin)");
  const Workspace work;
  const Ramp ramp = peerRamp();
  const LutEvaluator ours(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
  const std::vector<double> values = rasterValues();
  struct Case {
    const char* form;
    RampFormat format;
    const char* name;
    bool percent, oldCpt;
  };
  const Case cases[] = {
      {"absolute", RampFormat::Gdal, "absolute.txt", false, false},
      {"percent", RampFormat::Gdal, "percent.txt", true, false},
      {"old cpt", RampFormat::Cpt, "old.cpt", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    RampWriteOptions options;
    options.percent = c.percent;
    options.oldCpt = c.oldCpt;
    writeText(work.file(c.name), rampText(c.format, ramp, options));
    const std::vector<int32_t> theirs = gdaldemColours(work, values, work.file(c.name));
    ASSERT_EQ(theirs.size(), values.size() + 1) << "gdaldem failed on\n" << rampText(c.format, ramp, options);
    int largest = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const int32_t expected = ours.colorAt(static_cast<float>(values[k]));
      EXPECT_LE(channelDistance(theirs[k], expected), 1) << "at " << values[k];
      largest = std::max(largest, channelDistance(theirs[k], expected));
    }
    // The raster's no-data cell takes nv (GDAL text) or N (GMT) as Tintora's no-data colour.
    if (!c.percent) {
      EXPECT_EQ(theirs.back(), ramp.noDataColor);
    }
    std::printf("gdaldem %s: %zu cells, largest channel difference %d\n", c.form, values.size(), largest);
  }
}

// GMT's own palettes evaluate at their own slice starts (and the last end) to their own colours.
TEST(RampPeers, GmtPalettesReadToTheirOwnColours) {
  const std::string folder = "/usr/share/gmt/cpt/";
  if (!fs::exists(folder + "SCM/batlow.cpt")) SKIP_OR_FAIL("GMT's palettes are not installed (gmt-common)");
  const char* names[] = {"SCM/batlow", "SCM/lapaz", "SCM/oslo",        "SCM/lajolla",    "SCM/vik",
                         "SCM/roma",   "SCM/broc",  "cmocean/thermal", "cmocean/balance"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string path = folder + name + ".cpt";
    const Ramp ramp = readRampFile(path, std::nullopt).ramps.at(0);
    const LutEvaluator ours(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
    // The slices read here plainly, "z0 r/g/b z1 r/g/b", apart from the reader under test.
    std::ifstream in(path);
    std::string line;
    int slices = 0;
    double lastZ = 0;
    int lastColour[3] = {0, 0, 0};
    while (std::getline(in, line)) {
      double z0 = 0, z1 = 0;
      int r0, g0, b0, r1, g1, b1;
      if (std::sscanf(line.c_str(), "%lf %d/%d/%d %lf %d/%d/%d", &z0, &r0, &g0, &b0, &z1, &r1, &g1, &b1) != 8) continue;
      EXPECT_EQ(ours.colorAt(static_cast<float>(z0)), composeColor(r0, g0, b0)) << "at " << z0;
      lastZ = z1;
      lastColour[0] = r1, lastColour[1] = g1, lastColour[2] = b1;
      ++slices;
    }
    EXPECT_GT(slices, 10);
    EXPECT_EQ(ours.colorAt(static_cast<float>(lastZ)), composeColor(lastColour[0], lastColour[1], lastColour[2]));
  }
}

}  // namespace tintora
