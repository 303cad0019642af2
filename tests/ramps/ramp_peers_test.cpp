// Tintora's colour files against the real peers: GDAL's gdaldem colours a raster with them as Tintora
// does, and GMT's own palettes (gmt-common) read back to their own colours. Both skip when the peer
// is not installed, unless TINTORA_REQUIRE_PEERS is set (the test scripts install them and set it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_files.h"
#include "support/build_paths.h"
#include "util/services.h"
#include "support/colour_distance.h"
#include "support/peer_programs.h"
#include "support/workspace.h"

namespace tintora {

namespace {

using testing::commandOutput;
using testing::hasProgram;

namespace fs = std::filesystem;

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

// Each test's files in a folder of their own.
class Workspace : public testing::Workspace {
 public:
  Workspace() : testing::Workspace("tintora-peer-") {}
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
  // AAIGRID_DATATYPE: the cells are the 32-bit floats the values round to, as in a Float32 raster.
  const std::string relief = "gdaldem color-relief -q --config AAIGRID_DATATYPE Float32 " + work.file("in.asc") + " " +
                             colours + " " + work.file("out.tif") + " >/dev/null 2>&1";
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

// The colours of the raster cells a band-by-band AAIGrid conversion gives; a grey image has one band.
std::vector<int32_t> imageColours(const Workspace& work, const std::string& image) {
  std::vector<std::vector<int>> bands;
  for (int band = 1; band <= 3; ++band) {
    const std::string asc = work.file("image" + std::to_string(band) + ".asc");
    fs::remove(asc);
    const std::string translate =
        "gdal_translate -q -of AAIGrid -b " + std::to_string(band) + " " + image + " " + asc + " >/dev/null 2>&1";
    if (std::system(translate.c_str()) != 0) break;
    bands.push_back(gridCells(asc));
  }
  if (bands.size() == 1) bands.push_back(bands[0]), bands.push_back(bands[0]);
  std::vector<int32_t> cells;
  if (bands.size() != 3) return cells;
  for (std::size_t k = 0; k < bands[0].size() && k < bands[1].size() && k < bands[2].size(); ++k)
    cells.push_back(composeColor(bands[0][k], bands[1][k], bands[2][k]));
  return cells;
}

// GMT's colours for 32-bit values with a palette: a float grid of one value per column (two rows,
// as a grid needs), painted by grdimage at the grid's own resolution.
std::vector<int32_t> gmtColours(const Workspace& work, const std::vector<float>& values, const std::string& cpt) {
  std::ostringstream xyz;
  xyz.precision(17);
  for (int row = 0; row < 2; ++row)
    for (std::size_t k = 0; k < values.size(); ++k) xyz << k << " " << row << " " << double(values[k]) << "\n";
  writeText(work.file("values.xyz"), xyz.str());
  fs::remove(work.file("image.tif"));
  const std::string folder = "cd " + work.file("") + " && ";
  const std::string grid = folder + "gmt xyz2grd values.xyz -R0/" + std::to_string(values.size() - 1) +
                           "/0/1 -I1 -Gvalues.nc=nf >/dev/null 2>&1";
  const std::string image = folder + "gmt grdimage values.nc -C" + cpt + " -Aimage.tif -JX10c/2c >/dev/null 2>&1";
  if (std::system(grid.c_str()) != 0 || std::system(image.c_str()) != 0) return {};
  std::vector<int32_t> cells = imageColours(work, work.file("image.tif"));
  cells.resize(std::min(cells.size(), values.size()));  // the first row
  return cells;
}

// A GMT palette resampled by GMT itself: "z0 r/g/b z1 r/g/b" per slice, channels as GMT computes them.
struct GmtSlice {
  double z0, z1;
  std::array<double, 3> low, high;
};

std::vector<GmtSlice> gmtSlices(const std::string& text) {
  std::vector<GmtSlice> slices;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    GmtSlice s{};
    const int read = std::sscanf(line.c_str(), "%lf %lf/%lf/%lf %lf %lf/%lf/%lf", &s.z0, &s.low[0], &s.low[1],
                                 &s.low[2], &s.z1, &s.high[0], &s.high[1], &s.high[2]);
    if (read == 8) slices.push_back(s);
    // A categorical palette's "key r/g/b": its colour at the key.
    if (read == 4 || read == 5) slices.push_back({s.z0, s.z0, s.low, s.low});
  }
  return slices;
}

// Against the 8-bit colour GMT paints for its computed channels.
long exactDistance(int32_t ours, const std::array<double, 3>& theirs) {
  return std::max({std::abs(ColorRed(ours) - std::lround(theirs[0])),
                   std::abs(ColorGreen(ours) - std::lround(theirs[1])),
                   std::abs(ColorBlue(ours) - std::lround(theirs[2]))});
}

using testing::channelDistance;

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

namespace {

const char* const kGmtPalettes = "/usr/share/gmt/cpt/";

// gmt-common's palettes, in a fixed order.
std::vector<std::string> gmtPalettePaths() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(kGmtPalettes))
    if (entry.path().extension() == ".cpt") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

bool isCyclic(const std::string& path) {
  std::ifstream in(path);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return whole.find("\n# CYCLIC") != std::string::npos;
}

// The palettes are checked in shards (every kGmtShards-th palette), so that each shard is a test of
// its own and the shards run side by side.
constexpr int kGmtShards = 8;

class GmtPalettes : public ::testing::TestWithParam<int> {};

}  // namespace

// The set the shards share: all of gmt-common, its cyclic palettes among them.
TEST(RampPeers, GmtPaletteSetIsWhole) {
  if (!fs::exists(std::string(kGmtPalettes) + "SCM/batlow.cpt")) SKIP_OR_FAIL("GMT's palettes are not installed (gmt-common)");
  const std::vector<std::string> paths = gmtPalettePaths();
  EXPECT_GE(paths.size(), 100u);
  EXPECT_EQ(std::count_if(paths.begin(), paths.end(), isCyclic), 6);
}

// Every palette of gmt-common reads, and evaluates within 1 per channel of the colours GMT itself
// gives when it resamples the palette (makecpt -Z at 100 steps; the slices of a discrete palette as
// they are), the HSV and cyclic ones included; the top value is GMT's too (the bottom colour where
// the palette is cyclic).
TEST_P(GmtPalettes, EvaluateAsGmtDoes) {
  if (!fs::exists(std::string(kGmtPalettes) + "SCM/batlow.cpt") || !hasProgram("gmt"))
    SKIP_OR_FAIL("GMT is not installed (gmt, gmt-common)");
  const Workspace work;
  const std::vector<std::string> paths = gmtPalettePaths();
  int compared = 0, cyclic = 0;
  for (std::size_t k = static_cast<std::size_t>(GetParam()); k < paths.size(); k += kGmtShards) {
    const std::string& path = paths[k];
    SCOPED_TRACE(path);
    Ramp ramp;
    try {
      ramp = readRampFile(path, std::nullopt).ramps.at(0);
    } catch (const RampReadError& error) {
      ADD_FAILURE() << error.what();
      continue;
    }
    const LutEvaluator ours(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
    const double low = ramp.table.front().value, high = ramp.table.back().value;
    std::ostringstream range;
    range.precision(17);
    range << low << "/" << high << "/" << (high - low) / 100;
    int status = 0;
    const std::string gmt = "cd " + work.file("") + " && gmt makecpt -C" + path + " -Fr";
    // A categorical palette as it is (its keys); any other resampled.
    std::vector<GmtSlice> slices = gmtSlices(commandOutput(gmt + " 2>/dev/null", status));
    const bool categorical = !slices.empty() && slices.front().z0 == slices.front().z1;
    if (!categorical) slices = gmtSlices(commandOutput(gmt + " -T" + range.str() + " -Z 2>/dev/null", status));
    ASSERT_FALSE(slices.empty()) << "gmt makecpt gave nothing for " << path;
    for (const GmtSlice& slice : slices) {
      const auto z0 = static_cast<float>(slice.z0);
      EXPECT_LE(exactDistance(ours.colorAt(z0), slice.low), 1) << "at " << slice.z0;
      if (slice.low == slice.high) {
        const auto middle = static_cast<float>((slice.z0 + slice.z1) / 2);
        EXPECT_LE(exactDistance(ours.colorAt(middle), slice.low), 1) << "at " << middle;
      }
    }
    // makecpt does not wrap a cyclic palette's top value, but GMT paints it so: ask grdimage.
    const auto top = static_cast<float>(slices.back().z1);
    if (isCyclic(path)) {
      const std::vector<int32_t> painted = gmtColours(work, {static_cast<float>(low), top}, path);
      ASSERT_EQ(painted.size(), 2u);
      EXPECT_LE(channelDistance(ours.colorAt(top), painted[1]), 1) << "at the cyclic top, " << top;
      ++cyclic;
    } else {
      EXPECT_LE(exactDistance(ours.colorAt(top), slices.back().high), 1) << "at the top, " << top;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
  std::printf("%d GMT palettes evaluated as GMT does, %d of them cyclic\n", compared, cyclic);
}

INSTANTIATE_TEST_SUITE_P(RampPeers, GmtPalettes, ::testing::Range(0, kGmtShards));

// Every colour name Tintora takes from GMT's table, GMT reads to the same colour.
TEST(RampPeers, GmtReadsEveryColourNameAsTintoraDoes) {
  if (!hasProgram("gmt")) SKIP_OR_FAIL("GMT is not installed (gmt)");
  struct Named {
    const char* name;
    int red, green, blue;
  };
  const Named names[] = {
#include "ramps/gmt_colour_names.inc"
  };
  const Workspace work;
  std::string cpt;
  for (std::size_t k = 0; k < std::size(names); ++k)
    cpt += std::to_string(k) + " " + names[k].name + " " + std::to_string(k + 1) + " " + names[k].name + "\n";
  writeText(work.file("names.cpt"), cpt);
  const Ramp ramp = readRampFile(work.file("names.cpt"), std::nullopt).ramps.at(0);
  const LutEvaluator ours(ramp.table, computeStopSpans(ramp.table), 0);
  int status = 0;
  const std::vector<GmtSlice> slices =
      gmtSlices(commandOutput("cd " + work.file("") + " && gmt makecpt -C" + work.file("names.cpt") + " -Fr 2>&1", status));
  ASSERT_EQ(slices.size(), std::size(names));
  for (std::size_t k = 0; k < slices.size(); ++k) {
    SCOPED_TRACE(names[k].name);
    EXPECT_EQ(exactDistance(ours.colorAt(static_cast<float>(k) + 0.5f), slices[k].low), 0);
    EXPECT_EQ(exactDistance(composeColor(names[k].red, names[k].green, names[k].blue), slices[k].low), 0);
  }
}

// Every colour name of the GDAL text, gdaldem colours as Tintora does; a name it does not know it
// refuses, as Tintora does.
TEST(RampPeers, GdaldemReadsEveryColourNameAsTintoraDoes) {
  if (!hasProgram("gdaldem") || !hasProgram("gdal_translate")) SKIP_OR_FAIL("gdaldem is not installed (gdal-bin)");
  const Workspace work;
  const char* names[] = {"white", "black", "red",  "green",  "blue",  "yellow", "magenta", "cyan",
                         "aqua",  "grey",  "gray", "orange", "brown", "purple", "violet",  "indigo"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string text = std::string("0 ") + name + "\n1 " + name + "\n";
    writeText(work.file("named.txt"), text);
    const Ramp ramp = readRampText(RampFormat::Gdal, text).ramps.at(0);
    const std::vector<int32_t> theirs = gdaldemColours(work, {0.5}, work.file("named.txt"));
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(theirs[0], static_cast<int32_t>(ramp.table[0].color));
  }
  writeText(work.file("unknown.txt"), "0 lightsteelblue\n1 white\n");
  int status = 0;
  const std::string said = commandOutput("gdaldem color-relief " + work.file("in.asc") + " " + work.file("unknown.txt") + " " +
                                      work.file("unknown.tif") + " 2>&1",
                                  status);
  EXPECT_NE(said.find("Unknown color"), std::string::npos) << said;
  EXPECT_THROW(readRampText(RampFormat::Gdal, "0 lightsteelblue\n1 white\n"), RampReadError);
}

namespace {

class PointSeparator : public DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

}  // namespace

// The classed presets and a LUT broken where the decimal and its 32-bit float differ widely
// (1000012.2 is the float 1000012.1875): a 32-bit raster with values at every break and a float to
// either side, coloured by gdaldem from the GDAL text and the old .cpt and by GMT from the current
// .cpt, puts every value in the class Tintora gives it.
TEST(RampPeers, ClassBreaksHoldOnThirtyTwoBitRasters) {
  if (!hasProgram("gdaldem") || !hasProgram("gdal_translate") || !hasProgram("gmt"))
    SKIP_OR_FAIL("gdaldem or GMT is not installed (gdal-bin, gmt)");
  const Workspace work;
  std::vector<std::pair<std::string, Ramp>> ramps;
  const std::string presets = std::string(TINTORA_TEST_DATA) + "/../../data/myLuts/presets/";
  for (const char* name :
       {"YlOrRd", "YlGnBu", "Blues", "Greens", "Greys", "RdBu", "BrBG", "PuOr", "RdYlBu", "Set2", "Dark2", "Paired"})
    ramps.push_back({name, readRampFile(presets + name + ".lut", std::nullopt).ramps.at(0)});
  Ramp wide;
  wide.noDataColor = 0x123456;
  wide.table = {stop(0, kNone, 0x0000FF), stop(1000012.2, kNone, 0x00FF00), stop(2000000, kLin, 0x00FF00)};
  fillUpperValues(wide.table);
  ramps.push_back({"broken at 1000012.2", wide});
  PointSeparator point;
  ScopedService<DecimalSeparator> separator(point);
  for (const auto& [name, ramp] : ramps) {
    SCOPED_TRACE(name);
    const LutEvaluator ours(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
    // Each break, and the floats either side of it, inside the ramp.
    const auto first = static_cast<float>(ramp.table.front().value), last = static_cast<float>(ramp.table.back().value);
    std::vector<float> values;
    for (const LutEntry& entry : ramp.table) {
      const auto f = static_cast<float>(entry.value);
      for (float v : {std::nextafter(f, -1e30f), f, std::nextafter(f, 1e30f)})
        if (v >= first && v <= last) values.push_back(v);
    }
    std::vector<double> asDoubles(values.begin(), values.end());
    RampWriteOptions old;
    old.oldCpt = true;
    writeText(work.file("classes.txt"), rampText(RampFormat::Gdal, ramp, {}));
    writeText(work.file("old.cpt"), rampText(RampFormat::Cpt, ramp, old));
    writeText(work.file("current.cpt"), rampText(RampFormat::Cpt, ramp, {}));
    const std::pair<const char*, std::vector<int32_t>> peers[] = {
        {"gdaldem, GDAL text", gdaldemColours(work, asDoubles, work.file("classes.txt"))},
        {"gdaldem, old .cpt", gdaldemColours(work, asDoubles, work.file("old.cpt"))},
        {"GMT grdimage, current .cpt", gmtColours(work, values, work.file("current.cpt"))},
    };
    for (const auto& [peer, theirs] : peers) {
      SCOPED_TRACE(peer);
      ASSERT_GE(theirs.size(), values.size());
      for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_LE(channelDistance(theirs[k], ours.colorAt(values[k])), 1) << "at " << double(values[k]);
    }
  }
}

}  // namespace tintora
