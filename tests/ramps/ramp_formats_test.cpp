#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "ramps/cpt_format.h"
#include "ramps/gdal_colour_text.h"
#include "ramps/linear_ramp.h"
#include "ramps/paraview_json.h"
#include "ramps/qgis_style.h"
#include "ramps/ramp_files.h"
#include "support/build_paths.h"
#include "util/services.h"
#include "support/colour_distance.h"

namespace tintora {

namespace {

constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

class PointSeparator : public DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

LutEntry stop(double value, int method, int32_t color) {
  return LutEntry{value, double(method), double(color), 0, true};
}

// Every method, a hard edge by two stops at one value, and a class ("None") in the middle.
Ramp richRamp() {
  Ramp ramp;
  ramp.name = "rich";
  ramp.noDataColor = 0x123456;
  ramp.hasNoDataColor = true;
  ramp.table = {stop(-250, kLin, kRed),        stop(-100.5, kLog, 0x20A0F0), stop(50.25, kExp, kBlue),
                stop(300, kLogPlus, 0x208040), stop(520, kExpPlus, kWhite),  stop(700, kNone, 0x404040),
                stop(900, kLin, kGreen),       stop(900, kLin, 0x8000FF),    stop(1300.75, kLin, kBlack),
                stop(1750, kLin, 0x00FFFF)};
  fillUpperValues(ramp.table);
  return ramp;
}

using testing::channelDistance;

// The largest channel difference between two ramps at `count` points from the first stop to the last.
int largestDifference(const Ramp& expected, const Ramp& actual, int count) {
  const LutEvaluator a(expected.table, computeStopSpans(expected.table), expected.noDataColor);
  const LutEvaluator b(actual.table, computeStopSpans(actual.table), actual.noDataColor);
  const double first = expected.table.front().value, last = expected.table.back().value;
  int largest = 0;
  for (int k = 0; k < count; ++k) {
    const auto value = static_cast<float>(first + (last - first) * k / (count - 1));
    largest = std::max(largest, channelDistance(a.colorAt(value), b.colorAt(value)));
  }
  return largest;
}

// A read's ramps with their relative positions placed on a range, as the ramps' users place them.
RampReadResult placed(RampReadResult result, const RampRange& range = {}) {
  for (Ramp& ramp : result.ramps) ramp = placedOn(std::move(ramp), range);
  return result;
}

const RampFormat kAll[] = {RampFormat::Lut, RampFormat::Cpt, RampFormat::Gdal, RampFormat::Qgis, RampFormat::Paraview};

bool keepsNoData(RampFormat format) {
  return format != RampFormat::Qgis;
}

}  // namespace

// Through every format and on into every other, the colours stay within 1 per channel at a thousand
// points of the data range, the no-data colour wherever both formats hold one.
TEST(RampFormats, RoundTripsBetweenEveryPairKeepTheColours) {
  PointSeparator point;
  ScopedService<DecimalSeparator> separator(point);
  const Ramp original = richRamp();
  const RampRange range{-250, 1750};
  for (RampFormat first : kAll) {
    for (RampFormat second : kAll) {
      for (bool variant : {false, true}) {
        SCOPED_TRACE(std::string(rampFormatName(first)) + " then " + rampFormatName(second) +
                     (variant ? " (old cpt, percent)" : ""));
        RampWriteOptions options;
        options.oldCpt = options.percent = variant;
        options.range = range;
        const RampReadResult once = placed(readRampText(first, rampText(first, original, options)), range);
        ASSERT_EQ(once.ramps.size(), 1u);
        const RampReadResult twice = placed(readRampText(second, rampText(second, once.ramps[0], options)), range);
        ASSERT_EQ(twice.ramps.size(), 1u);
        EXPECT_LE(largestDifference(original, twice.ramps[0], 1000), 1);
        if (keepsNoData(first) && keepsNoData(second)) {
          EXPECT_EQ(twice.ramps[0].noDataColor, original.noDataColor);
        }
      }
    }
  }
}

// A last "None" interval holds its colour up to the last stop, which has a colour of its own: every
// format keeps both, in every form.
TEST(RampFormats, ALastNoneIntervalKeepsTheLastColourThroughEveryFormat) {
  PointSeparator point;
  ScopedService<DecimalSeparator> separator(point);
  const int32_t kSlate = composeColor(12, 34, 56), kSand = composeColor(200, 150, 100);
  Ramp ramp;
  ramp.table = {stop(2.5, kNone, kSlate), stop(7.5, kLin, kSand)};
  fillUpperValues(ramp.table);
  for (RampFormat format : kAll) {
    for (bool variant : {false, true}) {
      SCOPED_TRACE(std::string(rampFormatName(format)) + (variant ? " (old cpt, percent)" : ""));
      RampWriteOptions options;
      options.oldCpt = options.percent = variant;
      const Ramp back = placed(readRampText(format, rampText(format, ramp, options)), RampRange{2.5, 7.5}).ramps.at(0);
      const LutEvaluator eval(back.table, computeStopSpans(back.table), 0);
      EXPECT_EQ(eval.colorAt(2.5f), kSlate);
      EXPECT_EQ(eval.colorAt(std::nextafter(7.5f, 0.0f)), kSlate);
      EXPECT_EQ(eval.colorAt(7.5f), kSand);
    }
  }
}

TEST(RampFormats, ShapedIntervalsAreSampledWithinTheTolerance) {
  for (int method : {kLog, kExp, kLogPlus, kExpPlus}) {
    SCOPED_TRACE(kMethodNames[method]);
    LutTable table = {stop(0, method, 0x102080), stop(100, kLin, 0xF0E030)};
    fillUpperValues(table);
    const std::vector<RampNode> nodes = linearNodes(table);
    EXPECT_GT(nodes.size(), 3u);
    EXPECT_LT(nodes.size(), 257u);  // the sampling found its step count below the cap
    std::vector<std::string> notes;
    const LutTable linear = tableFromNodes(nodes, notes);
    EXPECT_EQ(linear.size(), nodes.size());
    const LutEvaluator shaped(table, computeStopSpans(table), 0);
    const LutEvaluator sampled(linear, computeStopSpans(linear), 0);
    double worst = 0;
    int channels = 0;
    for (int k = 0; k <= 100000; ++k) {
      const float value = k / 1000.0f;
      worst = std::max(worst, ciede2000(shaped.colorAt(value), sampled.colorAt(value)));
      channels = std::max(channels, channelDistance(shaped.colorAt(value), sampled.colorAt(value)));
    }
    EXPECT_LE(channels, 1);
    // The sampling keeps 0.5 before rounding; one 8-bit step of a dark blue is worth up to 1.5 more.
    EXPECT_LE(worst, 1.5);
  }
}

// A "None" class is one slice in GMT and a hard edge a hair below the next stop where a format has
// no two entries at one value; reading back gives the class again.
TEST(RampFormats, ClassesBecomeHardEdgesAndComeBackAsClasses) {
  Ramp ramp;
  ramp.noDataColor = kWhite;
  ramp.table = {stop(0, kNone, kRed), stop(10, kNone, kGreen), stop(20, kLin, kGreen)};
  fillUpperValues(ramp.table);
  EXPECT_EQ(cptText(ramp, {}),
            "# COLOR_MODEL = RGB\n0\t255/0/0\t10\t255/0/0\n10\t0/255/0\t20\t0/255/0\n"
            "B\t255/255/255\nF\t255/255/255\nN\t255/255/255\n");
  EXPECT_EQ(gdalColourText(ramp, {}), "0 255 0 0\n9.9999999 255 0 0\n10 0 255 0\n20 0 255 0\nnv 255 255 255\n");
  // QGIS has classes of its own: a discrete ramp, each stop's colour holding up to the next.
  const std::string style = qgisStyleText(ramp, {});
  EXPECT_NE(style.find("<prop k=\"discrete\" v=\"1\"/>"), std::string::npos) << style;
  EXPECT_NE(style.find("<prop k=\"stops\" v=\"0.5;0,255,0,255\"/>"), std::string::npos) << style;
  for (RampFormat format : {RampFormat::Cpt, RampFormat::Gdal, RampFormat::Paraview, RampFormat::Qgis}) {
    SCOPED_TRACE(rampFormatName(format));
    const Ramp back = placed(readRampText(format, rampText(format, ramp, {})), RampRange{0, 20}).ramps.at(0);
    ASSERT_EQ(back.table.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(back.table[k].value, ramp.table[k].value, 1e-9);
      EXPECT_EQ(back.table[k].color, ramp.table[k].color);
    }
    EXPECT_EQ(back.table[0].method, kNone);
    EXPECT_EQ(back.table[1].method, kNone);
  }
}

// Peers read a position as a double and compare a 32-bit datum with it; Tintora compares with the
// stop's float. Each position is written where both put every datum on the same side: a break just
// under its float (the float 44.44 lies below the decimal 44.44), the top just over it, a hard edge
// at the top (a last "None" interval) as a hair no datum falls into. Read back, each is the stop again.
TEST(RampFormats, PositionsHoldEveryThirtyTwoBitDatumOnTintorasSide) {
  PointSeparator point;
  ScopedService<DecimalSeparator> separator(point);
  struct Case {
    const char* what;
    LutTable table;
    RampFormat format;
    bool oldCpt;
    const char* text;
  };
  const int32_t kSlate = composeColor(12, 34, 56), kSand = composeColor(200, 150, 100);
  const Case cases[] = {
      {"a class break",
       {stop(0, kNone, kRed), stop(44.44, kNone, kGreen), stop(100, kLin, kGreen)},
       RampFormat::Cpt,
       false,
       "0\t255/0/0\t44.439998\t255/0/0\n44.439998\t0/255/0\t100\t0/255/0\n"},
      {"a class break, old form",
       {stop(0, kNone, kRed), stop(1000012.2, kNone, kGreen), stop(2000000, kLin, kGreen)},
       RampFormat::Cpt,
       true,
       "0 255 0 0 1000012.17 255 0 0\n1000012.17 255 0 0 1000012.18 0 255 0\n1000012.18 0 255 0 2e+06 0 255 0\n"},
      {"a class break, GDAL",
       {stop(0, kNone, kRed), stop(1000012.2, kNone, kGreen), stop(2000000, kLin, kGreen)},
       RampFormat::Gdal,
       false,
       "0 255 0 0\n1000012.17 255 0 0\n1000012.18 0 255 0\n2e+06 0 255 0\n"},
      {"the top",
       {stop(0, kLin, kBlack), stop(0.6, kLin, kWhite)},
       RampFormat::Cpt,
       false,
       "0\t0/0/0\t0.60000003\t255/255/255\n"},
      {"a last None interval",
       {stop(2.5, kNone, kSlate), stop(7.5, kLin, kSand)},
       RampFormat::Cpt,
       false,
       "2.5\t12/34/56\t7.4999999\t12/34/56\n7.4999999\t12/34/56\t7.5\t200/150/100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ramp ramp;
    ramp.table = c.table;
    fillUpperValues(ramp.table);
    RampWriteOptions options;
    options.oldCpt = c.oldCpt;
    const std::string text = rampText(c.format, ramp, options);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    const Ramp back = readRampText(c.format, text).ramps.at(0);
    const LutEvaluator before(ramp.table, computeStopSpans(ramp.table), 0);
    const LutEvaluator after(back.table, computeStopSpans(back.table), 0);
    for (const LutEntry& entry : ramp.table) {
      const auto f = static_cast<float>(entry.value);
      for (float datum : {std::nextafter(f, -1e30f), f, std::nextafter(f, 1e30f)})
        EXPECT_EQ(after.colorAt(datum), before.colorAt(datum)) << "at " << datum;
    }
    // The stops come back as the floats they were, so a .lut shows them as typed (44.44, not 44.439998).
    for (const LutEntry& entry : ramp.table) {
      const double stored = static_cast<float>(entry.value);
      EXPECT_TRUE(
          std::any_of(back.table.begin(), back.table.end(), [&](const LutEntry& e) { return e.value == stored; }))
          << "no stop at " << entry.value;
    }
  }
}

// Relative offsets placed back on a range pick up binary noise (55.559999999999995 for 55.56): the
// positions come back as the 32-bit stops they were, so the .lut shows them as they were typed.
TEST(RampFormats, PositionsFromOffsetsAreTheStopsAgain) {
  PointSeparator point;
  ScopedService<DecimalSeparator> separator(point);
  const std::string preset = std::string(TINTORA_TEST_DATA) + "/../../data/myLuts/presets/YlOrRd.lut";
  const Ramp ramp = readRampFile(preset, std::nullopt).ramps.at(0);
  const Ramp back = placed(readRampText(RampFormat::Qgis, qgisStyleText(ramp, {})), RampRange{0, 100}).ramps.at(0);
  ASSERT_EQ(back.table.size(), ramp.table.size());
  for (std::size_t k = 0; k < ramp.table.size(); ++k)
    EXPECT_EQ(back.table[k].value, static_cast<float>(ramp.table[k].value)) << "stop " << k + 1;
  EXPECT_NE(rampText(RampFormat::Lut, back, {}).find(" 55.56, 5,"), std::string::npos);
}

TEST(RampFormats, CptFillsModelsAndSpecialLines) {
  const char* text =
      "# a comment\n"
      "# COLOR_MODEL = RGB\n"
      "0\t128\t1\t255/0/0\n"           // grey to r/g/b
      "1 0 0 255 2 0 255 0\n"          // the old space-separated form
      "2\t#0000ff\t3\tgreen ;label\n"  // hex and a name, a label
      "# HARD_HINGE\n"
      "3\t0-1-1\t4\t0/0/0/0 U\n"  // h-s-v and c/m/y/k with an annotation flag
      "5\twhite\t6\tblack\n"      // a gap from 4 to 5
      "B\tblack\nF\twhite\nN\t10/20/30\n";
  const RampReadResult result = readCpt(text);
  ASSERT_EQ(result.ramps.size(), 1u);
  const Ramp& ramp = result.ramps[0];
  EXPECT_TRUE(ramp.hasNoDataColor);
  EXPECT_EQ(ramp.noDataColor, composeColor(10, 20, 30));
  const LutEvaluator eval(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
  struct Case {
    float value;
    int32_t color;
  };
  const Case cases[] = {{0, 0x808080},
                        {0.5f, composeColor(192, 64, 64)},
                        {1, kBlue},
                        {1.5f, composeColor(0, 128, 128)},
                        {2, kBlue},
                        {2.5f, composeColor(0, 128, 128)},
                        {3, kRed},
                        {4.5f, ramp.noDataColor},
                        {5, kWhite},
                        {6, kBlack},
                        {7, ramp.noDataColor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_LE(channelDistance(eval.colorAt(c.value), c.color), 1);
  }
  // 3 to 4 blends red to white (c/m/y/k 0/0/0/0) in RGB.
  EXPECT_LE(channelDistance(eval.colorAt(3.5f), composeColor(255, 128, 128)), 1);
  EXPECT_EQ(result.notes.size(), 1u);  // B and F
}

TEST(RampFormats, CptHsvSlicesBlendInHsvAndCategoriesStep) {
  const RampReadResult hsv = readCpt("# COLOR_MODEL = hsv\n0 0-1-1 1 240-1-1\n");
  const Ramp& rainbow = hsv.ramps.at(0);
  const LutEvaluator eval(rainbow.table, computeStopSpans(rainbow.table), 0);
  EXPECT_GE(rainbow.table.size(), 5u);                        // at least the hues 0, 60, 120, 180 and 240
  EXPECT_LE(channelDistance(eval.colorAt(0.5f), kGreen), 1);  // hue 120, not a grey blend
  EXPECT_LE(channelDistance(eval.colorAt(0.25f), composeColor(255, 255, 0)), 2);  // hue 60

  // Ends of one RGB colour round the whole hue circle (GMT's cyclic.cpt), as GMT colours it.
  const Ramp circle = readCpt("# COLOR_MODEL = hsv\n0 0-1-1 1 360-1-1\n").ramps.at(0);
  const LutEvaluator round(circle.table, computeStopSpans(circle.table), 0);
  EXPECT_LE(channelDistance(round.colorAt(0.25f), composeColor(128, 255, 0)), 1);
  EXPECT_LE(channelDistance(round.colorAt(0.5f), composeColor(0, 255, 255)), 1);
  EXPECT_LE(channelDistance(round.colorAt(0.75f), composeColor(128, 0, 255)), 1);

  // GMT wraps a cyclic palette: its top value takes the bottom colour. "N -" is GMT's default grey.
  const RampReadResult cyclic = readCpt("# CYCLIC\n0 red 1 0/0/250\nN -\n");
  const Ramp& wrapped = cyclic.ramps.at(0);
  const LutEvaluator wraps(wrapped.table, computeStopSpans(wrapped.table), wrapped.noDataColor);
  EXPECT_EQ(wraps.colorAt(0.0f), kRed);
  EXPECT_LE(channelDistance(wraps.colorAt(0.99f), composeColor(3, 0, 247)), 1);
  EXPECT_EQ(wraps.colorAt(1.0f), kRed);
  EXPECT_EQ(wrapped.noDataColor, 0x808080);
  EXPECT_EQ(cyclic.notes.size(), 1u);

  const Ramp classes = readCpt("0\tred\n1\t0/255/0 ;grass\n2\tblue\n").ramps.at(0);
  const LutEvaluator steps(classes.table, computeStopSpans(classes.table), kWhite);
  EXPECT_EQ(steps.colorAt(0.0f), kRed);
  EXPECT_EQ(steps.colorAt(0.99f), kRed);
  EXPECT_EQ(steps.colorAt(1.0f), kGreen);
  EXPECT_EQ(steps.colorAt(2.0f), kBlue);
}

TEST(RampFormats, GdalPercentagesNoDataSeparatorsAndNames) {
  const char* text = "# comment\n0% 255 0 0\n50%,0,255,0,128\n100%:0:0:255\nnv\twhite\n";
  const RampReadResult result = placed(readGdalColourText(text), RampRange{10, 20});
  const Ramp& ramp = result.ramps.at(0);
  ASSERT_EQ(ramp.table.size(), 3u);
  EXPECT_EQ(ramp.table[1].value, 15);
  EXPECT_EQ(ramp.table[2].value, 20);
  EXPECT_EQ(ramp.noDataColor, kWhite);
  EXPECT_EQ(result.notes, std::vector<std::string>{"alpha is not kept"});
  // Without a range the percentages stay on 0 to 100, and the entries are sorted as GDAL sorts them.
  const Ramp unsorted = placed(readGdalColourText("100 blue\n0 red\n")).ramps.at(0);
  EXPECT_EQ(unsorted.table.front().value, 0);
  EXPECT_EQ(unsorted.table.front().color, kRed);
  EXPECT_EQ(placed(readGdalColourText("50% red\n")).ramps.at(0).table[0].value, 50);
  // Read without a range: percentages only stay fractions for the user to place; beside plain values
  // they are values from 0 to 100, and a note says so.
  const RampReadResult fractions = readGdalColourText("nv white\n0% red\n50% blue\n");
  EXPECT_EQ(fractions.ramps[0].positions, RampPositions::Relative);
  EXPECT_EQ(fractions.ramps[0].table[1].value, 0.5);
  EXPECT_EQ(placed(fractions, RampRange{10, 30}).ramps[0].table[1].value, 20);
  const RampReadResult mixed = readGdalColourText("0 red\n50% blue\n200 green\n");
  EXPECT_EQ(mixed.ramps[0].positions, RampPositions::Absolute);
  EXPECT_EQ(mixed.ramps[0].table[1].value, 50);
  ASSERT_EQ(mixed.notes.size(), 1u);
  EXPECT_NE(mixed.notes[0].find("0 to 100"), std::string::npos);

  Ramp out = placed(readGdalColourText("10 255 0 0\n20 0 0 255\n")).ramps.at(0);
  RampWriteOptions percent;
  percent.percent = true;
  EXPECT_EQ(gdalColourText(out, percent), "0% 255 0 0\n100% 0 0 255\nnv 255 255 255\n");
  percent.range = RampRange{0, 40};
  EXPECT_EQ(gdalColourText(out, percent), "25% 255 0 0\n50% 0 0 255\nnv 255 255 255\n");
}

// GMT reads X11's names with its numbered variants; gdaldem has a small table of its own whose
// colours are not X11's. A name the program does not know is refused, as it refuses it.
TEST(RampFormats, EachFormatReadsItsOwnProgramsColourNames) {
  struct Case {
    RampFormat format;
    const char* name;
    int red, green, blue;  // -1: refused
  };
  const Case cases[] = {
      {RampFormat::Cpt, "lightsteelblue", 176, 196, 222},
      {RampFormat::Cpt, "gray80", 204, 204, 204},
      {RampFormat::Cpt, "Grey100", 255, 255, 255},
      {RampFormat::Cpt, "darkorange1", 255, 127, 0},
      {RampFormat::Cpt, "mediumseagreen", 60, 179, 113},
      {RampFormat::Cpt, "orange", 255, 165, 0},
      {RampFormat::Cpt, "gray101", -1, 0, 0},
      {RampFormat::Gdal, "orange", 255, 127, 0},
      {RampFormat::Gdal, "brown", 191, 127, 63},
      {RampFormat::Gdal, "Purple", 127, 0, 255},
      {RampFormat::Gdal, "violet", 127, 0, 255},
      {RampFormat::Gdal, "indigo", 0, 127, 255},
      {RampFormat::Gdal, "aqua", 0, 191, 191},
      {RampFormat::Gdal, "grey", 191, 191, 191},
      {RampFormat::Gdal, "lightsteelblue", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rampFormatName(c.format)) + " " + c.name);
    const std::string text = c.format == RampFormat::Cpt ? std::string("0 ") + c.name + " 1 " + c.name + "\n"
                                                         : std::string("0 ") + c.name + "\n1 " + c.name + "\n";
    if (c.red < 0) {
      EXPECT_THROW(readRampText(c.format, text), RampReadError);
      continue;
    }
    const Ramp ramp = readRampText(c.format, text).ramps.at(0);
    EXPECT_EQ(ramp.table.front().color, composeColor(c.red, c.green, c.blue));
  }
}

TEST(RampFormats, QgisStylesGiveARowPerGradient) {
  const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qgis_style>
<qgis_style version="2">
  <colorramps>
    <colorramp type="gradient" name="new &amp; shiny" favorite="0">
      <Option type="Map">
        <Option type="QString" name="color1" value="255,0,0,255,rgb:1,0,0,1"/>
        <Option type="QString" name="color2" value="0,0,255,255,rgb:0,0,1,1"/>
        <Option type="QString" name="stops" value="0.25;0,255,0,255,rgb:0,1,0,1;rgb;ccw:0.5;255,255,255,255,rgb:1,1,1,1;rgb;ccw"/>
      </Option>
    </colorramp>
    <colorramp type="random" name="dice"/>
    <colorramp type="gradient" name="old">
      <prop k="color1" v="0,0,0,255"/>
      <prop k="color2" v="255,255,255,255"/>
      <prop k="discrete" v="1"/>
      <prop k="stops" v="0.5;128,128,128,255"/>
      <prop k="spec" v="hsv"/>
    </colorramp>
  </colorramps>
</qgis_style>
)";
  // Offsets are read as they stand, fractions of a range that the style's user chooses.
  EXPECT_EQ(readQgisStyle(text).ramps[0].positions, RampPositions::Relative);
  EXPECT_EQ(readQgisStyle(text).ramps[0].table[1].value, 0.25);
  const RampReadResult result = placed(readQgisStyle(text), RampRange{0, 10});
  ASSERT_EQ(result.ramps.size(), 2u);
  EXPECT_EQ(result.ramps[0].name, "new & shiny");
  const LutTable& shiny = result.ramps[0].table;
  ASSERT_EQ(shiny.size(), 4u);
  EXPECT_EQ(shiny[1].value, 2.5);
  EXPECT_EQ(shiny[1].color, kGreen);
  EXPECT_EQ(shiny[2].color, kWhite);
  EXPECT_EQ(shiny[3].color, kBlue);
  // Discrete: black holds to the middle, grey to the end, white only at it.
  const Ramp& old = result.ramps[1];
  const LutEvaluator eval(old.table, computeStopSpans(old.table), 0);
  EXPECT_EQ(eval.colorAt(4.9f), kBlack);
  EXPECT_EQ(eval.colorAt(5.0f), 0x808080);
  EXPECT_EQ(eval.colorAt(9.9f), 0x808080);
  EXPECT_EQ(eval.colorAt(10.0f), kWhite);
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_NE(result.notes[0].find("dice"), std::string::npos);
  EXPECT_NE(result.notes[1].find("hsv"), std::string::npos);
}

TEST(RampFormats, ParaviewPresets) {
  const char* text = R"([
  {"Name": "first", "ColorSpace": "CIELAB", "NanColor": [1, 1, 0],
   "RGBPoints": [-1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0]},
  {"Name": "categories", "IndexedColors": [1, 0, 0]},
  {"Name": "second \u00e9", "RGBPoints": [0, 0, 0, 0, 10, 1, 1, 1]}
])";
  const RampReadResult result = readParaviewJson(text);
  ASSERT_EQ(result.ramps.size(), 2u);
  EXPECT_EQ(result.ramps[0].name, "first");
  EXPECT_EQ(result.ramps[0].noDataColor, composeColor(255, 255, 0));
  EXPECT_EQ(result.ramps[0].table.front().value, -1);
  EXPECT_EQ(result.ramps[0].table[1].color, kWhite);
  EXPECT_EQ(result.ramps[1].name, "second \xC3\xA9");
  EXPECT_FALSE(result.ramps[1].hasNoDataColor);
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_NE(result.notes[0].find("CIELAB"), std::string::npos);
  EXPECT_NE(result.notes[1].find("categories"), std::string::npos);
}

// A bad file names the line and what was wrong, and gives nothing back.
TEST(RampFormats, BadFilesNameTheLine) {
  struct Case {
    RampFormat format;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {RampFormat::Cpt, "0 red 1 blue\n1 red 2 nocolour\n",
       "line 2 (\"1 red 2 nocolour\"): \"nocolour\" is not a colour"},
      {RampFormat::Cpt, "0 red 2 blue\n1 red 3 blue\n", "line 2"},
      {RampFormat::Cpt, "0 300/0/0 1 red\n", "line 1 (\"0 300/0/0 1 red\"): a channel is not 0 to 255"},
      {RampFormat::Cpt, "# COLOR_MODEL = lab\n", "line 1"},
      {RampFormat::Cpt, "# nothing\n", "no colour slices"},
      {RampFormat::Cpt, "0 red 1\n", "line 1"},
      {RampFormat::Gdal, "0 0 0 0\nx 1 2 3\n", "line 2 (\"x 1 2 3\"): \"x\" is not a value"},
      {RampFormat::Gdal, "0 0 0 256\n", "line 1"},
      {RampFormat::Gdal, "", "no colour entries"},
      {RampFormat::Qgis,
       "<qgis_style><colorramps>\n<colorramp type=\"gradient\" name=\"a\"/>\n</colorramps></qgis_style>",
       "line 2: <colorramp name=\"a\">: color1 is missing"},
      {RampFormat::Qgis, "<qgis_style>\n<x a='1' a='2'/></qgis_style>", "line 2: attribute a of <x> given twice"},
      {RampFormat::Qgis, "<!DOCTYPE x [<!ENTITY e 'boom'>]><qgis_style/>", "line 1: a DOCTYPE with its own"},
      {RampFormat::Qgis, "<qgis_style a='&e;'/>", "unknown entity"},
      {RampFormat::Qgis, "<qgis_style>\n</other>", "line 2: the end tag does not match <qgis_style>"},
      {RampFormat::Qgis, "<html/>", "is not a QGIS style"},
      {RampFormat::Paraview, "[{\"RGBPoints\": [0, 0, 0]}]", "line 1: RGBPoints of \"\" is not a list"},
      {RampFormat::Paraview, "[\n{\"RGBPoints\": [0, 0, 0, 2]}]",
       "line 2: a colour channel is not a number from 0 to 1"},
      {RampFormat::Paraview, "[\n{\"a\": tru}]", "line 2: an unknown word"},
      {RampFormat::Paraview, "{}", "no preset with RGBPoints"},
      {RampFormat::Lut, " 0,2\n 1, 0, 255, 1\n", "fewer stops"},
      {RampFormat::Cpt,
       "0 red 1 blue\n1 red 1000000000000000000000000000000000000000000000000000000000000000000000000 blue\n",
       "line 2 (\"1 red 100000000000000000000000000000000000000000000000000000...\"): the number "
       "\"100000000000000000000000000000...\" is too long (73 characters, at most 64)"},
  };
  // UTF-16, with its byte-order mark either way round or without one, is named as such.
  const Case utf16[] = {
      {RampFormat::Qgis, "\xFF\xFE<\0q\0g\0i\0s\0_\0s\0t\0y\0l\0e\0/\0>\0", "UTF-16"},
      {RampFormat::Paraview, "[\0{\0}\0]\0", "UTF-16"},
      {RampFormat::Cpt, "\xFE\xFF\0\x30\0 \0r\0e\0d", "UTF-16"},
      {RampFormat::Gdal, "\0\x30\0 \0r\0e\0d", "UTF-16"},
  };
  std::vector<std::pair<Case, std::string>> all;
  for (const Case& c : cases) all.push_back({c, c.text});
  all.push_back({utf16[0], std::string(utf16[0].text, 26)});
  all.push_back({utf16[1], std::string(utf16[1].text, 8)});
  all.push_back({utf16[2], std::string(utf16[2].text, 12)});
  all.push_back({utf16[3], std::string(utf16[3].text, 10)});
  for (const auto& [c, bytes] : all) {
    SCOPED_TRACE(c.text);
    try {
      readRampText(c.format, bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const RampReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // Nesting is bounded, so a hostile file cannot exhaust the stack.
  EXPECT_THROW(readRampText(RampFormat::Paraview, std::string(100000, '[')), RampReadError);
  std::string deep;
  for (int k = 0; k < 100000; ++k) deep += "<a>";
  EXPECT_THROW(readRampText(RampFormat::Qgis, deep), RampReadError);
}

// A LUT holds 32767 stops. Written, shaped intervals share the room out (a 1000-stop LUT of random
// colours needed 38298); read, a file of more is merged down to it, closest stops first, and a GMT
// file of 10,000 HSV slices round the hue circle is sampled only as far as can be kept (it asked for
// 2,570,000 stops and took half a minute to be refused). Each says what it did.
TEST(RampFormats, RampsKeepWithinTheStopsALutHolds) {
  Ramp shaped;
  for (int k = 0; k < 1000; ++k)
    shaped.table.push_back(stop(k, k % 5, static_cast<int32_t>((k * 2654435761u) & 0xFFFFFF)));
  fillUpperValues(shaped.table);
  std::vector<std::string> written;
  RampWriteOptions options;
  options.notes = &written;
  const RampReadResult back = readRampText(RampFormat::Gdal, gdalColourText(shaped, options));
  EXPECT_LE(back.ramps.at(0).table.size(), 32767u);
  EXPECT_GT(back.ramps.at(0).table.size(), 30000u);  // the room is used
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(written[0].find("to keep within the 32767 stops"), std::string::npos) << written[0];
  EXPECT_TRUE(back.notes.empty());
  for (RampFormat format : {RampFormat::Cpt, RampFormat::Qgis, RampFormat::Paraview}) {
    SCOPED_TRACE(rampFormatName(format));
    std::vector<std::string> said;
    options.notes = &said;
    const Ramp read = placed(readRampText(format, rampText(format, shaped, options)), RampRange{0, 999}).ramps.at(0);
    EXPECT_LE(read.table.size(), 32767u);
    EXPECT_EQ(said.size(), 1u);
  }

  std::string many;
  for (int k = 0; k <= 32767; ++k) many += std::to_string(k) + (k % 2 ? " 255 0 0\n" : " 0 0 255\n");
  many += "32767.5 0 255 0\n";  // the closest pair: the later goes
  const RampReadResult merged = readRampText(RampFormat::Gdal, many);
  const LutTable& table = merged.ramps.at(0).table;
  ASSERT_EQ(table.size(), 32767u);
  EXPECT_EQ(table.front().value, 0);
  EXPECT_EQ(table.back().value, 32767.5);  // the ends stay
  EXPECT_EQ(table.back().color, kGreen);
  EXPECT_EQ(merged.notes, std::vector<std::string>{"32769 stops are more than a LUT holds (32767): the 2 closest "
                                                   "were merged into their neighbours"});

  std::string slices = "# COLOR_MODEL = HSV\n";
  for (int k = 0; k < 10000; ++k) slices += std::to_string(k) + " 0-1-1 " + std::to_string(k + 1) + " 359-1-1\n";
  const RampReadResult hsv = readRampText(RampFormat::Cpt, slices);
  EXPECT_LE(hsv.ramps.at(0).table.size(), 32767u);
  ASSERT_EQ(hsv.notes.size(), 2u);
  EXPECT_NE(hsv.notes[0].find("10000 HSV slices sampled more coarsely"), std::string::npos) << hsv.notes[0];
}

TEST(RampFormats, TablesThatCannotBeWritten) {
  Ramp ramp;
  EXPECT_THROW(cptText(ramp, {}), RampWriteError);  // no stops
  ramp.table = {stop(10, kLin, kRed), stop(5, kLin, kBlue)};
  EXPECT_THROW(gdalColourText(ramp, {}), RampWriteError);  // not ascending
  ramp.table = {stop(5, kLin, kRed)};
  EXPECT_THROW(cptText(ramp, {}), RampWriteError);  // one value only
}

TEST(RampFormats, FormatsByExtensionAndName) {
  EXPECT_EQ(rampFormatFromPath("/a/b.CPT"), RampFormat::Cpt);
  EXPECT_EQ(rampFormatFromPath("x.txt"), RampFormat::Gdal);
  EXPECT_EQ(rampFormatFromPath("x.xml"), RampFormat::Qgis);
  EXPECT_EQ(rampFormatFromPath("x.json"), RampFormat::Paraview);
  EXPECT_EQ(rampFormatFromPath("x.lut"), RampFormat::Lut);
  EXPECT_EQ(rampFormatFromPath("a.d/x"), std::nullopt);
  EXPECT_EQ(rampFormatFromName("paraview"), RampFormat::Paraview);
  EXPECT_EQ(rampFormatFromName("png"), std::nullopt);
}

// One element with 200,000 attributes (2.4 MB): read, and a name given twice at the very end found,
// without comparing every name with every other (that took 48 s; bench/ramp_formats_bench.cpp times it).
TEST(RampFormats, AnElementOfManyAttributesIsReadWhole) {
  auto style = [](const std::string& last) {
    std::string text = "<qgis_style><colorramps><colorramp type=\"gradient\" name=\"x\"";
    for (int k = 0; k < 200000; ++k) text += " a" + std::to_string(k) + "=\"1\"";
    return text + last +
           "><prop k=\"color1\" v=\"0,0,0,255\"/><prop k=\"color2\" v=\"255,255,255,255\"/></colorramp>"
           "</colorramps></qgis_style>";
  };
  const RampReadResult read = readQgisStyle(style(""));
  ASSERT_EQ(read.ramps.size(), 1u);
  EXPECT_EQ(read.ramps[0].table.back().color, kWhite);
  try {
    readQgisStyle(style(" a0=\"2\""));
    ADD_FAILURE() << "a repeated attribute was read";
  } catch (const RampReadError& error) {
    EXPECT_STREQ(error.what(), "line 1: attribute a0 of <colorramp> given twice");
  }
}

}  // namespace tintora
