// The value scales, the perceptual blends and the ParaView colour spaces against the real peers:
// matplotlib's norms, VTK's colour transfer functions, ParaView's own presets (a script runs them and
// writes their colours) and GMT's equalisation. Each skips when its peer is not installed, unless
// TINTORA_REQUIRE_PEERS is set (the peer suite installs them and sets it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/paraview_json.h"
#include "ramps/ramp_transforms.h"
#include "support/build_paths.h"
#include "util/numbers.h"
#include "support/colour_distance.h"
#include "support/workspace.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;

#define SKIP_OR_FAIL(why)                                \
  do {                                                   \
    if (std::getenv("TINTORA_REQUIRE_PEERS") != nullptr) \
      FAIL() << why;                                     \
    else                                                 \
      GTEST_SKIP() << why;                               \
  } while (0)

constexpr int kPoints = 1000;

bool succeeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Each test's files in a folder of their own.
class Workspace : public testing::Workspace {
 public:
  Workspace() : testing::Workspace("tintora-scale-peer-") {}
};

// One block of the script's output: its name, numbers, and the points with the peer's colours.
struct PeerCase {
  std::string name;
  std::vector<double> numbers;
  std::vector<double> xs;
  std::vector<int32_t> colours;  // rounded to 8 bits
};

std::vector<PeerCase> readCases(const std::string& path) {
  std::ifstream in(path);
  std::vector<PeerCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.rfind("case ", 0) == 0) {
      std::string word;
      fields >> word;
      cases.emplace_back();
      fields >> cases.back().name;
      double n;
      while (fields >> n) cases.back().numbers.push_back(n);
      continue;
    }
    double x, r, g, b;
    if (cases.empty() || !(fields >> x >> r >> g >> b)) continue;
    // Rounded as Tintora rounds every channel it reads, halves to even.
    auto channel = [](double c) { return static_cast<int>(roundHalfEven(std::clamp(c, 0.0, 1.0) * 255.0)); };
    cases.back().xs.push_back(x);
    cases.back().colours.push_back(composeColor(channel(r), channel(g), channel(b)));
  }
  return cases;
}

// Runs the peer script in one mode; an empty result when it failed.
std::vector<PeerCase> peerCases(const Workspace& work, const std::string& mode) {
  const std::string script = std::string(TINTORA_TEST_DATA) + "/../ramps/peers/scale_peers.py";
  const std::string out = work.file(mode + ".txt");
  if (!succeeds("/usr/bin/python3 " + script + " " + mode + " " + out)) return {};
  return readCases(out);
}

using testing::channelDistance;

// The largest difference between the table's colours and the peer's at its points.
int largestDifference(const LutTable& table, const PeerCase& peer, double* worstAt = nullptr) {
  const LutEvaluator ours(table, computeStopSpans(table), -1);
  int largest = 0;
  for (std::size_t k = 0; k < peer.xs.size(); ++k) {
    const int d = channelDistance(ours.colorAt(static_cast<float>(peer.xs[k])), peer.colours[k]);
    if (d > largest && worstAt) *worstAt = peer.xs[k];
    largest = std::max(largest, d);
  }
  return largest;
}

// The ramp the script applies the norms to.
LutTable peerRamp() {
  LutTable table = {LutEntry{0.0, 0, double(composeColor(0, 0, 0)), 0, true},
                    LutEntry{0.3, 0, double(composeColor(200, 30, 40)), 0, true},
                    LutEntry{0.7, 0, double(composeColor(250, 220, 60)), 0, true},
                    LutEntry{1.0, 0, double(composeColor(255, 255, 255)), 0, true}};
  fillUpperValues(table);
  return table;
}

int32_t unitColour(double r, double g, double b) {
  return roundedColour({r * 255, g * 255, b * 255});
}

}  // namespace

TEST(ScalePeers, MatplotlibNormsPlaceTheRampAsTintoraScalesIt) {
  if (!succeeds("/usr/bin/python3 -c 'import matplotlib'"))
    SKIP_OR_FAIL("matplotlib is not installed (python3-matplotlib)");
  const Workspace work;
  const std::vector<PeerCase> cases = peerCases(work, "matplotlib");
  ASSERT_EQ(cases.size(), 4u) << "the matplotlib script failed";
  const std::map<std::string, ScaleKind> kinds = {{"log10", ScaleKind::Log10},
                                                  {"symlog", ScaleKind::Symlog},
                                                  {"power", ScaleKind::Power},
                                                  {"centre", ScaleKind::Centre}};
  for (const PeerCase& peer : cases) {
    SCOPED_TRACE(peer.name);
    ASSERT_EQ(peer.xs.size(), static_cast<std::size_t>(kPoints));
    const ValueScale scale{kinds.at(peer.name), peer.numbers[0], {}};
    const TransformResult ours = scaledTable(peerRamp(), scale, peer.numbers[1], peer.numbers[2]);
    double worstAt = 0;
    EXPECT_LE(largestDifference(ours.table, peer, &worstAt), 1) << "worst at " << worstAt;
  }
}

TEST(ScalePeers, VtkLabAndDivergingBlendsAndItsLogScale) {
  if (!succeeds("/usr/bin/python3 -c 'import vtkmodules.vtkRenderingCore'"))
    SKIP_OR_FAIL("VTK is not installed (python3-paraview)");
  const Workspace work;
  const std::vector<PeerCase> cases = peerCases(work, "vtk");
  ASSERT_EQ(cases.size(), 41u) << "the VTK script failed";
  for (const PeerCase& peer : cases) {
    SCOPED_TRACE(peer.name);
    ASSERT_EQ(peer.xs.size(), static_cast<std::size_t>(kPoints));
    TransformResult ours;
    if (peer.name == "log10") {
      ours = scaledTable(peerRamp(), {ScaleKind::Log10, 0, {}}, peer.numbers[0], peer.numbers[1]);
    } else {
      const std::vector<double>& n = peer.numbers;
      LutTable pair = {LutEntry{0, 0, double(unitColour(n[0], n[1], n[2])), 1, true},
                       LutEntry{1, 0, double(unitColour(n[3], n[4], n[5])), 1, true}};
      const bool lab = peer.name.rfind("Lab", 0) == 0;
      ours = blendedTable(pair, lab ? ColourSpace::Lab : ColourSpace::Msh, 0, 0);
    }
    double worstAt = 0;
    EXPECT_LE(largestDifference(ours.table, peer, &worstAt), 1) << "worst at " << worstAt << " of " << peer.name;
  }
  // Moreland's cool to warm passes through his grey.
  const LutTable coolWarm = blendedTable({LutEntry{0, 0, double(composeColor(59, 76, 192)), 1, true},
                                          LutEntry{1, 0, double(composeColor(180, 4, 38)), 1, true}},
                                         ColourSpace::Msh, 0, 0)
                                .table;
  EXPECT_LE(channelDistance(LutEvaluator(coolWarm, computeStopSpans(coolWarm), 0).colorAt(0.5f),
                            unitColour(0.865, 0.865, 0.865)),
            1);
}

TEST(ScalePeers, ParaviewPresetsOfOtherSpacesReadAsParaviewShowsThem) {
  if (!succeeds("/usr/bin/python3 -c 'import paraview.servermanager'"))
    SKIP_OR_FAIL("ParaView is not installed (python3-paraview)");
  const Workspace work;
  const std::vector<PeerCase> cases = peerCases(work, "paraview");
  ASSERT_GE(cases.size(), 61u) << "the ParaView script failed or found too few presets";
  std::ifstream in(work.file("paraview.txt.json"));
  std::ostringstream json;
  json << in.rdbuf();
  const RampReadResult read = readParaviewJson(json.str());
  // ParaView 5.11's VTK blends Diverging hues along the line, not round the circle, so two colours
  // either side of the hue angle pi meet far from both; VTK 9.3 fixed that, and Tintora blends as
  // the fixed VTK does. With the older peer such presets are left out, and counted.
  const bool hueLinear = cases.front().name == "hue-linear" && cases.front().numbers.at(0) == 1;
  ASSERT_EQ(cases.front().name, "hue-linear");
  ASSERT_EQ(read.ramps.size() + 1, cases.size());
  int steps = 0, leftOut = 0;
  for (std::size_t k = 0; k < read.ramps.size(); ++k) {
    const PeerCase& peer = cases[k + 1];
    SCOPED_TRACE(read.ramps[k].name);
    const bool step = peer.name.find("-Step") != std::string::npos;
    if (hueLinear && peer.name.find("-Diverging") != std::string::npos && peer.numbers.at(2) == 1) {
      ++leftOut;
      continue;
    }
    double worstAt = 0;
    const int largest = largestDifference(read.ramps[k].table, peer, &worstAt);
    EXPECT_LE(largest, step ? 0 : 1) << "worst at " << worstAt << " of " << read.ramps[k].name;
    steps += step;
  }
  EXPECT_LE(leftOut, 2);
  std::printf("%zu ParaView presets, %d of them steps, %d Diverging ones left out for the older VTK's hue\n",
              read.ramps.size(), steps, leftOut);
  EXPECT_GT(steps, 0);
}

// GMT's grd2cpt -E n+c places its boundaries where the cumulative share of the cells reaches k / n;
// with one object per value Tintora's equalisation places the same values.
TEST(ScalePeers, EqualisationPlacesGmtsBoundaries) {
  if (!succeeds("command -v gmt")) SKIP_OR_FAIL("GMT is not installed (gmt)");
  const Workspace work;
  // Tie-free values, exact in 32-bit floats (GMT's grids hold floats), skewed like counts of people.
  std::vector<double> values;
  for (int k = 0; k < 400; ++k) values.push_back(static_cast<float>(0.5 + std::pow(k * 0.37, 1.7) + (k % 7) * 0.01));
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  {
    std::ofstream xyz(work.file("cells.xyz"));
    xyz.precision(9);
    for (std::size_t k = 0; k < values.size(); ++k) xyz << k % 20 << " " << k / 20 << " " << values[k] << "\n";
  }
  const int rows = static_cast<int>((values.size() + 19) / 20);
  ASSERT_EQ(values.size() % 20, 0u);
  const std::string grid = work.file("cells.nc");
  // Cells centred on whole numbers, all of one area.
  // GMT keeps a gmt.history in the folder it runs in: the workspace, not the checkout.
  const std::string inWork = "cd " + work.file("") + " && ";
  ASSERT_TRUE(succeeds(inWork + "gmt xyz2grd " + work.file("cells.xyz") + " -R-0.5/19.5/-0.5/" +
                       std::to_string(rows - 0.5) + " -I1 -r -G" + grid))
      << "gmt xyz2grd failed";
  const int classes = 5;
  const std::string cptCommand = inWork + "gmt grd2cpt " + grid + " -E" + std::to_string(classes + 1) + "+c -Cgray > " +
                                 work.file("equal.cpt") + " 2>/dev/null";
  ASSERT_EQ(std::system(cptCommand.c_str()), 0) << "gmt grd2cpt failed";
  std::vector<double> boundaries;
  std::ifstream cpt(work.file("equal.cpt"));
  std::string line;
  while (std::getline(cpt, line)) {
    double z0, z1;
    char colour0[64], colour1[64];
    if (std::sscanf(line.c_str(), "%lf %63s %lf %63s", &z0, colour0, &z1, colour1) == 4) boundaries.push_back(z0);
  }
  ASSERT_EQ(boundaries.size(), static_cast<std::size_t>(classes));
  ValueScale scale{ScaleKind::Equalise, 0, {}};
  for (double v : values) scale.data.push_back({v, 1});
  for (int j = 1; j < classes; ++j) {
    const double ours = scaleValue(scale, values.front(), values.back(), static_cast<double>(j) / classes);
    // GMT sums its shares in 32-bit floats.
    EXPECT_NEAR(ours, boundaries[j], std::abs(boundaries[j]) * 1e-6) << "boundary " << j;
  }
}

}  // namespace tintora
