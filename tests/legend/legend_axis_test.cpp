/*
 * Checks how a legend's axis is named, recognised from a ramp's stops, and ticked. The recognition
 * test works as a round trip: each preset ramp is read from disk, rescaled by a known scale,
 * reduced to value and colour pairs, and the axis found must name the scale that went in. The
 * other two tests compare fixed option texts and fixed tick lists, so they need no data files.
 */
#include "legend/legend_axis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "legend/legend.h"
#include "lut/channels.h"
#include "ramps/ramp_files.h"
#include "ramps/ramp_transforms.h"
#include "support/build_paths.h"

namespace tintora {

namespace {

// Keeps a stop only when its value is above the last one kept, so the result rises strictly:
// values 0, 10, 10, 20 give three stops, the first entry at 10 supplying the colour.
std::vector<ColouredValue> stopColours(const LutTable& table) {
  std::vector<ColouredValue> out;
  for (const LutEntry& entry : table)
    if (out.empty() || entry.value > out.back().value) out.push_back({entry.value, toHostColor(int32_t(entry.color))});
  return out;
}

// Sorted because directory iteration has no defined order; the ramps then run in the same sequence
// on every machine.
std::vector<std::filesystem::path> presets() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TINTORA_TEST_DATA) + "/../../data/myLuts/presets"))
    if (entry.path().extension() == ".lut") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(LegendAxis, TheOptionsText) {
  EXPECT_EQ(legendAxisFromText("linear"), LegendAxis{});
  EXPECT_EQ(legendAxisFromText("log10"), (LegendAxis{LegendAxis::Kind::Log10, 1}));
  EXPECT_EQ(legendAxisFromText("symlog:0.5"), (LegendAxis{LegendAxis::Kind::Symlog, 0.5}));
  EXPECT_EQ(legendAxisFromText("power:2"), (LegendAxis{LegendAxis::Kind::Power, 2}));
  // A kind that takes a parameter must have a positive number after the colon, and log10 must have
  // none.
  for (const char* bad : {"log", "symlog", "symlog:0", "power:-1", "power:x", "log10:2"})
    EXPECT_FALSE(legendAxisFromText(bad)) << bad;
  EXPECT_EQ(legendAxisText({LegendAxis::Kind::Symlog, 0.5}), "symlog:0.5");
}

// Every preset as it is reads as linear; made by a log10 or symlog scale, it reads as that scale with
// its threshold; made by a power, as a power within a quarter of its gamma, or for a few ramps whose
// own colours run unevenly, as linear.
TEST(LegendAxis, TheAxisIsFoundFromTheStops) {
  const struct {
    ValueScale scale;
    double low, high;
    // A fraction of the scale's parameter, not an absolute distance: 0.25 with a power of 0.5
    // accepts 0.375 to 0.625.
    double tolerance;
    bool mayReadLinear;
  } scales[] = {
      {{ScaleKind::Log10, 1, {}}, 1, 10000, 0, false},
      {{ScaleKind::Log10, 1, {}}, 0.5, 2000, 0, false},
      {{ScaleKind::Symlog, 1, {}}, -1000, 1000, 0, false},
      {{ScaleKind::Symlog, 10, {}}, -50, 5000, 0, false},
      {{ScaleKind::Power, 0.5, {}}, 0, 100, 0.25, true},
      {{ScaleKind::Power, 0.3, {}}, 10, 20, 0.25, true},
      {{ScaleKind::Power, 2, {}}, 0, 100, 0.25, true},
  };
  // Ramps counts only those that get past the class check below, so it is the right base for the
  // share of powers found.
  int powersFound = 0, ramps = 0;
  for (const auto& path : presets()) {
    SCOPED_TRACE(path.filename().string());
    const RampReadResult read = readRampFile(path.string(), std::nullopt);
    const LutTable& table = read.ramps.front().table;
    // A ramp of classes is shown as classes, on no axis.
    if (std::any_of(table.begin(), table.end(), [](const LutEntry& e) { return e.method == double(kNone); })) continue;
    ++ramps;
    EXPECT_EQ(legendAxisText(findLegendAxis(stopColours(table))), "linear");
    for (const auto& c : scales) {
      SCOPED_TRACE(std::to_string(int(c.scale.kind)) + " " + std::to_string(c.scale.parameter));
      const LegendAxis found = findLegendAxis(stopColours(scaledTable(table, c.scale, c.low, c.high).table));
      const LegendAxis::Kind kind = c.scale.kind == ScaleKind::Log10    ? LegendAxis::Kind::Log10
                                    : c.scale.kind == ScaleKind::Symlog ? LegendAxis::Kind::Symlog
                                                                        : LegendAxis::Kind::Power;
      // A power read as linear leaves here before it is counted; any other wrong kind still fails
      // below.
      if (c.mayReadLinear && found == LegendAxis{}) continue;
      if (c.mayReadLinear) ++powersFound;
      EXPECT_EQ(found.kind, kind) << legendAxisText(found);
      // Log10 has no parameter of its own and is expected to report 1. The 1e-12 leaves room for
      // rounding where the tolerance is 0.
      EXPECT_NEAR(found.parameter, kind == LegendAxis::Kind::Log10 ? 1 : c.scale.parameter,
                  c.tolerance * c.scale.parameter + 1e-12)
          << legendAxisText(found);
    }
  }
  // Three of the scales are powers, so at least four fifths of ramps * 3 must be recognised,
  // rounded down: 11 ramps give 33 tries and need 26. This keeps the linear escape above from
  // hiding a general failure.
  EXPECT_GE(powersFound, ramps * 3 * 4 / 5) << "of " << ramps * 3;
}

TEST(LegendAxis, RoundTicksOnEachAxis) {
  const struct {
    LegendAxis axis;
    double low, high;
    std::vector<double> ticks;
  } cases[] = {
      {{}, 0, 6.11, {0, 1, 2, 3, 4, 5, 6}},
      {{LegendAxis::Kind::Log10, 1}, 1, 10000, {1, 10, 100, 1000, 10000}},
      {{LegendAxis::Kind::Log10, 1}, 0.3, 1400, {1, 10, 100, 1000}},
      {{LegendAxis::Kind::Log10, 1}, 1e-3, 1e9, {1e-3, 0.1, 10, 1000, 1e5, 1e7, 1e9}},
      {{LegendAxis::Kind::Log10, 1}, 3, 70, {5, 10, 20, 50}},
      {{LegendAxis::Kind::Symlog, 1}, -1000, 1000, {-1000, -100, -10, -1, 0, 1, 10, 100, 1000}},
      {{LegendAxis::Kind::Power, 0.5}, 0, 100, {0, 5, 20, 40, 60, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(legendAxisText(c.axis) + " " + std::to_string(c.low) + " to " + std::to_string(c.high));
    int decimals = 0;
    const std::vector<double> ticks = axisTicks(c.axis, c.low, c.high, decimals);
    // Stops the test on a differing count, since the loop below indexes both lists together.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << ::testing::PrintToString(ticks);
    // The tolerance is relative, so a tick expected at 0 must be exactly 0.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9 * std::abs(c.ticks[i]));
  }
}

}  // namespace tintora
