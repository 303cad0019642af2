/*
 * Drives one browser row the way its window would: data range, fitting option and file path go in,
 * and the texts, bar boxes, range mark, events and messages are read back. The fixture's fake
 * services collect the messages, and its callbacks write the events to a list so that their order
 * can be compared. Most cases load sample files through show; others pass a loader or a ready
 * table to the row. The bad-file and random cases check that the row survives what it is given and
 * how often it complains.
 */
#include "browser/color_bar_row.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "browser/lut_fitting.h"
#include "lut/color_eval.h"
#include "support/build_paths.h"
#include "support/fakes.h"

namespace tintora {
namespace {

using testing::FakeServices;

// The row's refusal messages quote the full path, so the expected texts are built with this
// function too.
std::string sample(const std::string& name) {
  return std::string(TINTORA_TEST_DATA) + "/luts/" + name;
}

struct ColorBarRowTest : ::testing::Test {
  // Declared before the row, so the fakes exist when it is constructed and outlive it.
  FakeServices services;
  ColorBarRow row;
  std::vector<std::string> events;

  ColorBarRowTest() {
    row.Selected = [this](const LutTable& lut, int32_t noData) {
      events.push_back("Selected " + std::to_string(lut.size()) + " " + std::to_string(noData));
    };
    row.DblClick = [this] { events.push_back("DblClick"); };
  }
  // The path goes in last because setting it loads the file and fits it to the range and option
  // already stored.
  void show(const std::string& file, int16_t option, float dmin, float dmax) {
    row.setDataMin(dmin);
    row.setDataMax(dmax);
    row.setApplyOptions(option);
    row.setFilePath(sample(file));
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& m : services.messages.shown) out.push_back(m.text);
    return out;
  }
};

TEST_F(ColorBarRowTest, StartsEmptyAndOptionsWithoutAPathOnlyStore) {
  EXPECT_EQ(row.min(), "MinVal");
  EXPECT_EQ(row.max(), "MaxVal");
  int loads = 0;
  // This row gets its own loader in place of file reading, so the test can count the loads.
  ColorBarRow counting([&](const std::string&) {
    ++loads;
    return std::vector<Ramp>(1);
  });
  counting.setApplyOptions(2);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(counting.barSlices().empty());
}

TEST_F(ColorBarRowTest, FilePathLoadsFitsAndDraws) {
  show("five_stops.lut", kClipColorToData, 12, 25);
  EXPECT_EQ(row.FilePath(), sample("five_stops.lut"));
  EXPECT_EQ(row.min(), "10");
  EXPECT_EQ(row.max(), "40");
  EXPECT_EQ(row.noDataColor(), 16777215);
  EXPECT_FALSE(row.barSlices().empty());
  // The clipped bar runs from 10 to 40, not from 12 to 25, so it still encloses the data and the
  // mark keeps the inside colour.
  EXPECT_EQ(row.marker().color, kMarkerInside);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ColorBarRowTest, OptionChangesStartFromTheFileEachTime) {
  show("five_stops.lut", kWarpToData, 12, 25);
  EXPECT_EQ(row.min(), "12");
  EXPECT_EQ(row.max(), "25");
  const auto warped = row.barSlices();
  row.setApplyOptions(kClipDataToColors);
  EXPECT_EQ(row.min(), "0");
  EXPECT_EQ(row.max(), "40");
  row.setApplyOptions(kWarpToData);
  // Equal boxes show that each fit starts again from the file's stops. Fitting the previous result
  // instead would have lost the 0 to 40 range that the step between brings back.
  EXPECT_EQ(row.barSlices(), warped);
}

// Warped onto the data, the bar spans exactly the data: ends whose seven-digit text reads back a
// hair inside the floats (0.1f, 1397715000 as 1.397715E+09) keep the range mark green.
TEST_F(ColorBarRowTest, AWarpedBarTakesInTheDataWhateverItsTextsRound) {
  // Floats near 1.4e9 are 128 apart, so 1397715000 is held as 1397714944. Its seven-digit text
  // reads back as 1397715000, which is 56 above the data's minimum and would leave that end
  // outside the bar.
  const struct { float dmin, dmax; } cases[] = {{0.05f, 0.1f}, {1397715000.0f, 1397716000.0f}, {-0.3f, -0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dmin) + " to " + std::to_string(c.dmax));
    show("five_stops.lut", kWarpToData, c.dmin, c.dmax);
    EXPECT_EQ(row.marker().color, kMarkerInside);
    EXPECT_TRUE(row.marker().visible);
  }
}

TEST_F(ColorBarRowTest, RefusedClipShowsTheMessageAndFallsBack) {
  const struct {
    float dmin, dmax;
    const char* tail;
  } cases[] = {{50, 60, " minimum data is above LUT max bound ..."},
               {-20, -10, " maximum data is under LUT min bound ..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    services.messages.shown.clear();
    show("two_stops.lut", kClipColorToData, c.dmin, c.dmax);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, "Can't do that for " + sample("two_stops.lut") + c.tail);
    EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Critical);
    // After a refusal the row shows the file's whole range, 0 to 10. Data from 50 to 60 or from
    // -20 to -10 lies wholly outside it, hence the outside colour.
    EXPECT_EQ(row.min(), "0");
    EXPECT_EQ(row.max(), "10");
    EXPECT_EQ(row.marker().color, kMarkerOutside);
  }
}

TEST_F(ColorBarRowTest, SelectRaisesSelectedThenDblClick) {
  show("five_stops.lut", kClipDataToColors, 12, 25);
  events.clear();
  LutTable received;
  // Replaces the fixture's handler to keep the table itself; the fixture's DblClick still writes
  // to the same list, so the order of the two stays visible.
  row.Selected = [&](const LutTable& lut, int32_t noData) {
    received = lut;
    events.push_back("Selected " + std::to_string(noData));
  };
  row.SelectBtn_Click();
  EXPECT_EQ(events, (std::vector<std::string>{"Selected 16777215", "DblClick"}));
  ASSERT_EQ(received.size(), 3u);
  // With this option the bar keeps the file's range of 0 to 40, but the table handed over is cut
  // to the data, 12 to 25.
  EXPECT_EQ(received[0].value, 12);
  EXPECT_EQ(received[2].value, 25);
}

TEST_F(ColorBarRowTest, ATableThatCannotBeHandedOverRaisesNothing) {
  show("single_stop.lut", kClipDataToColors, 0, 10);
  events.clear();
  row.SelectBtn_Click();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(texts(), (std::vector<std::string>{"can't use this LUT, selected LUT causes error ?... please report"}));
}

TEST_F(ColorBarRowTest, FilesThatFailToLoadShowTheReportAndKeepWhatWasRead) {
  {
    SCOPED_TRACE("more stops than the header says");
    show("too_many.lut", kClipDataToColors, 0, 20);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "LoadLut");
    // The stops read before the surplus was noticed stay in use, so the row still shows a range
    // after the report.
    EXPECT_EQ(row.min(), "0");
    EXPECT_EQ(row.max(), "10");
  }
  for (const char* file : {"garbage.lut", "empty.lut", "missing.lut", "short.lut"}) {
    SCOPED_TRACE(file);
    services.messages.shown.clear();
    for (int16_t option : {0, 1, 2}) {
      show(file, option, 0, 20);
      row.SelectBtn_Click();
    }
    EXPECT_EQ(row.FilePath(), sample(file));
  }
  show("short.lut", kClipDataToColors, 0, 20);
  EXPECT_EQ(row.max(), "10") << "a short file draws the stops it holds";
  EXPECT_FALSE(row.barSlices().empty());
}

// A bad file is reported once, when it is loaded: the option clicks that refit every row neither
// repeat the report nor add a fitting message for stops the file did not give.
TEST_F(ColorBarRowTest, ABadFileIsReportedOnceWhenLoaded) {
  for (const char* file : {"garbage.lut", "empty.lut", "missing.lut", "too_many.lut"}) {
    SCOPED_TRACE(file);
    ColorBarRow bad;
    bad.setDataMin(0);
    bad.setDataMax(20);
    services.messages.shown.clear();
    bad.setFilePath(sample(file));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "LoadLut");
    // Neighbouring options in this list differ, so no later step merely repeats the option already
    // set.
    for (int16_t option : {1, 2, 0, 1}) bad.setApplyOptions(option);
    EXPECT_EQ(services.messages.shown.size(), 1u) << texts().back();
  }
}

TEST_F(ColorBarRowTest, PathClickSwapsColoursAndBarReadsOutValues) {
  row.Pathtxt_Click();
  EXPECT_TRUE(row.pathColorsSwapped());
  row.Pathtxt_Click();
  EXPECT_FALSE(row.pathColorsSwapped());

  // A table set directly needs no file; the pointer halfway along a bar from 0 to 100 reads 50.
  LutTable t = {LutEntry{0, 0, 255, 100, true}, LutEntry{100, 0, 0, 100, true}};
  row.setLut(t);
  row.ColorBar_MouseMove(0.5);
  EXPECT_EQ(row.barToolTip(), " 50");
}

TEST_F(ColorBarRowTest, AnyTableShowsWithoutStoppingTheRow) {
  std::mt19937 random(5);
  const double values[] = {0, 0, 1, -1, 0.125, 1e6, -1e6, 1e30, 1e300, -1e300};
  const double items[] = {0, 1, 4, 5, 9, -1, 1e20};
  auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(round);
    LutTable table;
    for (int k = static_cast<int>(random() % 6); k > 0; --k)
      table.push_back(LutEntry{pick(values), pick(items), pick(items), pick(values), true});
    // The division keeps the cast within float: 1e300 becomes 1e30, while values such as 1e6
    // shrink to zero.
    const float dataMin = static_cast<float>(pick(values) / 1e270);
    row.setDataMin(dataMin);
    // At 1e30 the added 10 is lost to float rounding, so those rounds run with a data range of a
    // single value.
    row.setDataMax(dataMin + 10);
    row.setApplyOptions(static_cast<int16_t>(random() % 3));
    row.setLut(table);
    row.ColorBar_MouseMove(0.5);
    row.SelectBtn_Click();
    EXPECT_LE(row.barSlices().size(), 6 * 300u);
  }
}

}  // namespace
}  // namespace tintora
