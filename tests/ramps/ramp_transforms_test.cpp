#include "ramps/ramp_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_files.h"
#include "util/services.h"
#include "support/colour_distance.h"

namespace tintora {

namespace {

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

LutEntry stop(double value, int method, int32_t color) {
  return LutEntry{value, double(method), double(color), 0, true};
}

LutTable table(std::initializer_list<LutEntry> entries) {
  LutTable t(entries);
  fillUpperValues(t);
  return t;
}

using testing::channelDistance;

int32_t colourAt(const LutTable& t, double value) {
  return LutEvaluator(t, computeStopSpans(t), 0x123456).colorAt(static_cast<float>(value));
}

// The largest channel difference from `expected` at 1000 points of low..high.
int largestDifference(const LutTable& actual, double low, double high, const std::function<int32_t(double)>& expected) {
  int largest = 0;
  for (int k = 0; k < 1000; ++k) {
    const double v = low + (high - low) * k / 999.0;
    largest = std::max(largest, channelDistance(colourAt(actual, v), expected(v)));
  }
  return largest;
}

int32_t grey(double share) {
  const int g = static_cast<int>(std::lround(255 * share));
  return composeColor(g, g, g);
}

}  // namespace

// Each scale's place of a value, worked out by hand, and its inverse.
TEST(RampTransforms, ScalesPlaceValuesAsTheirFormulasSay) {
  struct Case {
    ValueScale scale;
    double low, high, value, place;
  };
  const std::vector<WeightedValue> data = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {10, 1}};
  const Case cases[] = {
      {{ScaleKind::Log10, 0, {}}, 1, 1000, 10, 1.0 / 3},
      {{ScaleKind::Log10, 0, {}}, 140, 1.4e9, 1.4e5, 3.0 / 7},
      {{ScaleKind::Power, 2, {}}, 0, 10, 5, 0.25},
      {{ScaleKind::Power, 0.5, {}}, 0, 16, 4, 0.5},
      {{ScaleKind::Centre, 2, {}}, 0, 10, 2, 0.5},
      {{ScaleKind::Centre, 2, {}}, 0, 10, 6, 0.75},
      {{ScaleKind::Centre, 2, {}}, 0, 10, 1, 0.25},
      {{ScaleKind::Symlog, 1, {}}, -100, 100, 0, 0.5},
      // symlog(1) = 1/0.9, symlog(10) = 1/0.9 + 1, symlog(100) = 1/0.9 + 2
      {{ScaleKind::Symlog, 1, {}}, -100, 100, 1, (2 / 0.9 + 2) / (2 / 0.9 + 4)},
      {{ScaleKind::Symlog, 1, {}}, -100, 100, 10, (2 / 0.9 + 3) / (2 / 0.9 + 4)},
      // shares 0, 0.4, 0.6, 0.8, 1 at 1, 2, 3, 4, 10
      {{ScaleKind::Equalise, 0, data}, 1, 10, 2, 0.4},
      {{ScaleKind::Equalise, 0, data}, 1, 10, 7, 0.9},
      {{ScaleKind::Equalise, 0, data}, 1, 10, 1.5, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.scale.kind) << " at " << c.value);
    EXPECT_NEAR(scalePlace(c.scale, c.low, c.high, c.value), c.place, 1e-12);
    EXPECT_NEAR(scaleValue(c.scale, c.low, c.high, c.place), c.value, 1e-9 * std::max(1.0, c.value));
  }
}

TEST(RampTransforms, ScalesRefuseRangesTheyCannotPlace) {
  struct Case {
    ValueScale scale;
    double low, high;
    TransformError::Reason reason;
  };
  const Case cases[] = {
      {{ScaleKind::Log10, 0, {}}, 0, 10, TransformError::Reason::NotPositive},
      {{ScaleKind::Log10, 0, {}}, -5, 10, TransformError::Reason::NotPositive},
      {{ScaleKind::Symlog, 0, {}}, -5, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Power, -1, {}}, 0, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Centre, 10, {}}, 0, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Equalise, 0, {{1, 1}}}, 0, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Equalise, 0, {{2, 1}, {1, 1}}}, 0, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Power, 2, {}}, 5, 5, TransformError::Reason::BadParameter},
      // A gamma that crushes the ramp into one end (at 1e308 into one stop).
      {{ScaleKind::Power, 1e308, {}}, 0, 10, TransformError::Reason::BadParameter},
      {{ScaleKind::Power, 1e-308, {}}, 0, 10, TransformError::Reason::BadParameter},
  };
  const LutTable ramp = table({stop(0, kLin, kBlack), stop(1, kLin, kWhite)});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scale.kind));
    try {
      scaledTable(ramp, c.scale, c.low, c.high);
      ADD_FAILURE() << "accepted";
    } catch (const TransformError& error) {
      EXPECT_EQ(error.reason(), c.reason) << error.what();
    }
  }
}

// colour(v) = ramp(T(v)) within one step per channel at 1000 points, for a ramp with a shaped
// interval and a class: the class's hard edge moves to T's inverse of its place and stays an edge.
TEST(RampTransforms, ScaledRampsFollowTheExactTransform) {
  const LutTable ramp = table({stop(0, kLin, kBlack), stop(40, kLog, kRed), stop(50, kNone, kBlue),
                               stop(75, kLin, kBlue), stop(100, kLin, kWhite)});
  const LutEvaluator original(ramp, computeStopSpans(ramp), 0);
  struct Case {
    ValueScale scale;
    double low, high;
  };
  const Case cases[] = {
      {{ScaleKind::Log10, 0, {}}, 140, 1.4e9},
      {{ScaleKind::Symlog, 2, {}}, -50, 1000},
      {{ScaleKind::Power, 0.4, {}}, 3, 9},
      {{ScaleKind::Centre, 1, {}}, -1, 20},
      {{ScaleKind::Equalise, 0, {{1, 5}, {2, 1}, {5, 20}, {6, 2}, {30, 1}}}, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scale.kind));
    const TransformResult result = scaledTable(ramp, c.scale, c.low, c.high);
    EXPECT_EQ(result.looser, 1);
    ASSERT_GE(result.table.size(), ramp.size());
    EXPECT_EQ(result.table.front().value, c.low);
    EXPECT_EQ(result.table.back().value, c.high);
    auto expected = [&](double v) {
      const double place = scalePlace(c.scale, c.low, c.high, v);
      return original.colorAt(static_cast<float>(100 * place));
    };
    EXPECT_LE(largestDifference(result.table, c.low, c.high, expected), 1);
    // The class from 50 to 75 is one stop holding blue.
    const double edge = scaleValue(c.scale, c.low, c.high, 0.5);
    const auto held = std::find_if(result.table.begin(), result.table.end(),
                                   [](const LutEntry& e) { return e.method == double(kNone); });
    ASSERT_NE(held, result.table.end());
    EXPECT_NEAR(held->value, edge, 1e-9 * std::abs(edge) + 1e-12);
    EXPECT_EQ(static_cast<int32_t>(held->color), kBlue);
  }
}

// The log scale's promise on skewed data: a decade takes as much of the ramp as the next.
TEST(RampTransforms, LogScaleGivesEachDecadeAnEqualShare) {
  const TransformResult result =
      scaledTable(table({stop(0, kLin, kBlack), stop(1, kLin, kWhite)}), {ScaleKind::Log10, 0, {}}, 1, 1000);
  EXPECT_LE(channelDistance(colourAt(result.table, 10), grey(1.0 / 3)), 1);
  EXPECT_LE(channelDistance(colourAt(result.table, 100), grey(2.0 / 3)), 1);
}

TEST(RampTransforms, BlendingChangesOnlyTheChosenIntervals) {
  const LutTable ramp = table({stop(0, kLin, kBlack), stop(10, kLin, kWhite), stop(20, kNone, kRed),
                               stop(30, kLin, kBlue), stop(40, kLin, kWhite)});
  // Intervals 0 and 1 are sampled, 2 holds its colour, 3 was not chosen.
  const TransformResult result = blendedTable(ramp, ColourSpace::Lab, 0, 2);
  ASSERT_GT(result.table.size(), ramp.size());
  auto same = [](const LutEntry& a, const LutEntry& b) {
    return a.value == b.value && a.method == b.method && a.color == b.color;
  };
  EXPECT_TRUE(same(result.table.front(), ramp.front()));
  EXPECT_TRUE(std::equal(ramp.end() - 3, ramp.end(), result.table.end() - 3, same));
  // Lab's middle of black and white is L* 50: grey 119, where RGB gives 128.
  EXPECT_LE(channelDistance(colourAt(result.table, 5), composeColor(119, 119, 119)), 1);
  EXPECT_NE(colourAt(result.table, 15), colourAt(ramp, 15));
  EXPECT_EQ(colourAt(result.table, 25), kRed);
  EXPECT_EQ(colourAt(result.table, 35), colourAt(ramp, 35));
}

// Along every blended interval the colour stays within a step of the exact blend in its space,
// the interval's shape included.
TEST(RampTransforms, BlendsFollowTheExactBlend) {
  const int32_t cool = composeColor(59, 76, 192), warm = composeColor(180, 4, 38);
  for (ColourSpace space : {ColourSpace::Lab, ColourSpace::Msh, ColourSpace::Oklab}) {
    for (int method : {kLin, kExp}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(space) << " method " << method);
      const LutTable ramp = table({stop(0, method, cool), stop(1, kLin, warm)});
      const TransformResult result = blendedTable(ramp, space, 0, 0);
      auto expected = [&](double v) {
        const UnitRgb c =
            ColourBlend(space, {59 / 255.0, 76 / 255.0, 192 / 255.0}, {180 / 255.0, 4 / 255.0, 38 / 255.0})
                .at(ShapeFraction(static_cast<uint8_t>(method), static_cast<float>(v)));
        return roundedColour({c.red * 255, c.green * 255, c.blue * 255});
      };
      EXPECT_LE(largestDifference(result.table, 0, 1, expected), 1);
    }
  }
}

TEST(RampTransforms, EvenLightnessRunsLStarLinearly) {
  const LutTable ramp = table({stop(0, kLin, kBlack), stop(10, kLin, kRed), stop(100, kLin, kWhite)});
  const TransformResult result = evenLightnessTable(ramp);
  EXPECT_EQ(result.table.front().value, 0);
  EXPECT_EQ(result.table.back().value, 100);
  // Red keeps its place in the order, moved to its lightness.
  const auto red = std::find_if(result.table.begin(), result.table.end(),
                                [](const LutEntry& e) { return static_cast<int32_t>(e.color) == kRed; });
  ASSERT_NE(red, result.table.end());
  EXPECT_NEAR(red->value, cieLightness(kRed), 0.5);  // a sub-stop beside it may round to red too
  double worst = 0;
  for (int k = 0; k < 1000; ++k) {
    const double v = 100.0 * k / 999;
    worst = std::max(worst, std::abs(cieLightness(colourAt(result.table, v)) - v));
  }
  EXPECT_LE(worst, 1.0);
}

// Equal neighbouring colours are a level stretch of the lightness: they meet at one place.
TEST(RampTransforms, EvenLightnessTakesLevelStretches) {
  const int32_t grey = composeColor(119, 119, 119);
  const LutTable ramp =
      table({stop(0, kLin, kBlack), stop(20, kLin, grey), stop(70, kLin, grey), stop(100, kLin, kWhite)});
  const TransformResult result = evenLightnessTable(ramp);
  EXPECT_NEAR(cieLightness(colourAt(result.table, 25)), 25, 1);
  EXPECT_NEAR(cieLightness(colourAt(result.table, 75)), 75, 1);
}

TEST(RampTransforms, EvenLightnessSaysWhyNot) {
  struct Case {
    LutTable ramp;
    const char* why;
  };
  const Case cases[] = {
      {table({stop(0, kLin, kWhite), stop(50, kLin, kBlack), stop(100, kLin, composeColor(200, 200, 200))}),
       "turns near 50"},
      {table({stop(0, kNone, kBlack), stop(50, kLin, kRed), stop(100, kLin, kWhite)}), "hard edge at 50"},
      {table({stop(0, kLin, composeColor(119, 119, 119)), stop(100, kLin, composeColor(119, 119, 119))}),
       "same at both ends"},
  };
  for (const Case& c : cases) {
    try {
      evenLightnessTable(c.ramp);
      ADD_FAILURE() << "accepted " << c.why;
    } catch (const TransformError& error) {
      EXPECT_EQ(error.reason(), TransformError::Reason::NotMonotone);
      EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
    }
  }
}

TEST(RampTransforms, ReverseMirrorsTheRampOnItsRange) {
  const LutTable ramp =
      table({stop(0, kLin, kBlack), stop(2, kNone, kRed), stop(6, kLin, kBlue), stop(10, kLin, kWhite)});
  const LutTable reversed = reversedTable(ramp);
  for (double v : {0.0, 1.0, 3.0, 5.0, 7.0, 9.5, 10.0}) {
    SCOPED_TRACE(v);
    // Evaluation's edges are closed below: the mirror of the edge at 6 sits at 4, red from above it.
    if (v == 4.0) continue;
    EXPECT_EQ(colourAt(reversed, v), colourAt(ramp, 10 - v));
  }
  EXPECT_EQ(reversedTable(reversed).size(), ramp.size());
}

// A ramp whose every interval needs sub-stops at the tolerances cannot keep them all within 32767
// stops: the tolerances are loosened until it fits, and the result says by how much.
TEST(RampTransforms, ResultsStayWithinTheStopLimit) {
  LutTable ramp;
  for (int k = 0; k < 2500; ++k) ramp.push_back(stop(k, kLin, k % 2 ? kBlack : kWhite));
  fillUpperValues(ramp);
  const TransformResult result = blendedTable(ramp, ColourSpace::Lab, 0, ramp.size() - 2);
  EXPECT_LE(result.table.size(), kMaxTransformStops);
  EXPECT_GT(result.looser, 1);
}

// A full table's stops alone leave no room for a sub-stop: loosened, a blend in every space keeps it
// within the limit.
class FullTableBlend : public ::testing::TestWithParam<ColourSpace> {};

TEST_P(FullTableBlend, IsLoosenedIntoTheStopLimit) {
  const int32_t colours[] = {kRed, 0x20A0F0, kBlue, kWhite, 0x208040};
  LutTable full;
  for (std::size_t k = 0; k < kMaxTransformStops; ++k) full.push_back(stop(k, kLin, colours[k % 5]));
  fillUpperValues(full);
  const TransformResult result = blendedTable(full, GetParam(), 0, full.size() - 2);
  EXPECT_LE(result.table.size(), kMaxTransformStops);
  EXPECT_GT(result.looser, 1);
}

INSTANTIATE_TEST_SUITE_P(RampTransforms, FullTableBlend,
                         ::testing::Values(ColourSpace::Lab, ColourSpace::Msh, ColourSpace::Oklab));

TEST(RampTransforms, BlendsSayWhyNot) {
  const LutTable one = table({stop(0, kLin, kRed)}), two = table({stop(0, kLin, kRed), stop(1, kLin, kBlue)});
  const struct Case {
    const LutTable* ramp;
    std::size_t first, last;
    const char* why;
  } cases[] = {{&one, 0, 0, "a blend needs two stops"}, {&two, 0, 1, "no such interval"}, {&two, 1, 0, "no such interval"}};
  for (const Case& c : cases) {
    try {
      blendedTable(*c.ramp, ColourSpace::Msh, c.first, c.last);
      ADD_FAILURE() << "accepted " << c.why;
    } catch (const TransformError& error) {
      EXPECT_EQ(error.reason(), TransformError::Reason::BadParameter);
      EXPECT_STREQ(error.what(), c.why);
    }
  }
}

// A scaled and a Lab-blended ramp, saved in every format and read back, keep their colours within one
// step per channel at 1000 points: their sub-stops are plain stops every format holds.
TEST(RampTransforms, TransformedRampsRoundTripThroughEveryFormat) {
  class Point : public DecimalSeparator {
   public:
    char separator() const override { return '.'; }
  } point;
  ScopedService<DecimalSeparator> separator(point);
  const LutTable ramp = table({stop(-250, kLin, kRed), stop(-100.5, kLog, 0x20A0F0), stop(50.25, kNone, kBlue),
                               stop(300, kLin, 0x208040), stop(1750, kLin, kWhite)});
  const RampRange range{-250, 1750};
  const LutTable transformed[] = {
      scaledTable(ramp, {ScaleKind::Symlog, 20, {}}, range.min, range.max).table,
      scaledTable(ramp, {ScaleKind::Log10, 0, {}}, 1, 1e6).table,
      blendedTable(ramp, ColourSpace::Lab, 0, ramp.size() - 2).table,
  };
  for (const LutTable& original : transformed) {
    for (RampFormat format :
         {RampFormat::Lut, RampFormat::Cpt, RampFormat::Gdal, RampFormat::Qgis, RampFormat::Paraview}) {
      SCOPED_TRACE(rampFormatName(format));
      Ramp saved;
      saved.table = original;
      RampWriteOptions options;
      options.range = RampRange{original.front().value, original.back().value};
      const RampReadResult back = readRampText(format, rampText(format, saved, options));
      ASSERT_EQ(back.ramps.size(), 1u);
      const LutTable read = placedOn(back.ramps[0], *options.range).table;
      EXPECT_LE(largestDifference(read, original.front().value, original.back().value,
                                  [&](double v) { return colourAt(original, v); }),
                1);
    }
  }
}

}  // namespace tintora
