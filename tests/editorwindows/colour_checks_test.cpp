#include "editorwindows/colour_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lut/colour_difference.h"

namespace tintora {
namespace {

int32_t rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

// Flat classes: each stop's colour up to the next.
LutTable flat(std::initializer_list<int32_t> colours) {
  LutTable table;
  float v = 0;
  for (int32_t c : colours) {
    table.push_back(LutEntry::stop(v, kNone, c, v + 1));
    v += 1;
  }
  table.push_back(LutEntry::stop(v, kNone, *(colours.end() - 1), v));
  return table;
}

bool has(const std::vector<ColourWarning>& warnings, ColourWarning::Kind kind, Vision vision, int first) {
  return std::any_of(warnings.begin(), warnings.end(),
                     [&](const ColourWarning& w) { return w.kind == kind && w.vision == vision && w.first == first; });
}

TEST(ColourChecks, ClassesAreColouredAsTheMiddleOfTheirInterval) {
  LutTable table = flat({rgb(255, 0, 0), rgb(0, 0, 255)});
  EXPECT_EQ(classColours(table), (std::vector<int32_t>{rgb(255, 0, 0), rgb(0, 0, 255)}));
  table = {LutEntry::stop(0, kLin, 0, 10), LutEntry::stop(10, kLin, rgb(200, 200, 200), 10)};
  EXPECT_EQ(classColours(table), std::vector<int32_t>{rgb(100, 100, 100)});
}

TEST(ColourChecks, MiddleClassesADeuteranopeCannotTellApart) {
  // Dark blue, a red and an olive green of one lightness, light yellow: plain to normal vision.
  const std::vector<int32_t> classes =
      classColours(flat({rgb(30, 40, 120), rgb(200, 90, 40), rgb(120, 130, 40), rgb(250, 240, 180)}));
  int more = 0;
  const std::vector<ColourWarning> warnings = ColourChecker().warnings(classes, 5, more);
  EXPECT_TRUE(has(warnings, ColourWarning::CloseClasses, Vision::Deuteranopia, 2));
  EXPECT_TRUE(has(warnings, ColourWarning::CloseClasses, Vision::Protanopia, 2));
  EXPECT_FALSE(has(warnings, ColourWarning::CloseClasses, Vision::Normal, 2));
  EXPECT_FALSE(has(warnings, ColourWarning::CloseClasses, Vision::Deuteranopia, 1));
  EXPECT_FALSE(has(warnings, ColourWarning::CloseClasses, Vision::Tritanopia, 2));
  EXPECT_EQ(more, 0);
  for (const ColourWarning& w : warnings) EXPECT_NE(w.kind, ColourWarning::LightnessReversal) << w.text;
  const auto deutan = std::find_if(warnings.begin(), warnings.end(),
                                   [](const ColourWarning& w) { return w.vision == Vision::Deuteranopia; });
  EXPECT_EQ(deutan->text.substr(0, 46), "Classes 2 and 3 look alike with Deuteranopia (");
}

TEST(ColourChecks, LightnessThatTurnsBackOnASequentialRamp) {
  int more = 0;
  const std::vector<ColourWarning> reversed = ColourChecker().warnings(
      classColours(flat({rgb(0, 0, 0), rgb(200, 200, 200), rgb(120, 120, 120), rgb(255, 255, 255)})), 5, more);
  EXPECT_TRUE(has(reversed, ColourWarning::LightnessReversal, Vision::Normal, 2));
  EXPECT_FALSE(has(reversed, ColourWarning::LightnessReversal, Vision::Normal, 1));
  // Light in the middle and dark at both ends: a diverging ramp, no reversal to report.
  const std::vector<ColourWarning> diverging =
      ColourChecker().warnings(classColours(flat({rgb(30, 60, 160), rgb(250, 250, 250), rgb(160, 30, 40)})), 5, more);
  for (const ColourWarning& w : diverging) EXPECT_NE(w.kind, ColourWarning::LightnessReversal) << w.text;
}

TEST(ColourChecks, ManyCloseClassesAreCountedBeyondTheLimit) {
  std::vector<int32_t> classes;
  for (int i = 0; i < 100; ++i) classes.push_back(rgb(i, i, i));
  int more = 0;
  const std::vector<ColourWarning> warnings = ColourChecker().warnings(classes, 3, more);
  EXPECT_EQ(warnings.size(), 5u * 3);  // three for each vision and three greys
  EXPECT_EQ(more, 5 * (99 - 3));
}

int32_t hex(unsigned rrggbb) {
  return rgb(static_cast<int>(rrggbb >> 16), static_cast<int>((rrggbb >> 8) & 0xFF), static_cast<int>(rrggbb & 0xFF));
}

std::vector<ColourWarning> ofKind(const std::vector<ColourWarning>& warnings, ColourWarning::Kind kind) {
  std::vector<ColourWarning> found;
  std::copy_if(warnings.begin(), warnings.end(), std::back_inserter(found),
               [&](const ColourWarning& w) { return w.kind == kind; });
  return found;
}

TEST(ColourChecks, NeighboursOfOneGreyWarnAndAGreyScaleMadeToBeReadDoesNot) {
  // Six RdBu classes centred on 0: #fddbc7 and #d1e5f0 either side are L* 89.7 and 89.8.
  int more = 0;
  const std::vector<ColourWarning> rdbu = ofKind(
      ColourChecker().warnings({hex(0xb2182b), hex(0xef8a62), hex(0xfddbc7), hex(0xd1e5f0), hex(0x67a9cf), hex(0x2166ac)},
                               5, more, ','),
      ColourWarning::GreyClasses);
  ASSERT_EQ(rdbu.size(), 1u);
  EXPECT_EQ(rdbu[0].first, 3);
  EXPECT_EQ(rdbu[0].vision, Vision::Greyscale);
  EXPECT_NEAR(rdbu[0].measure, 0.1, 0.05);
  EXPECT_EQ(rdbu[0].text, "Classes 3 and 4 print as one grey (L* 89,7 and 89,8)");
  // ColorBrewer's nine Greys step at least 5.2 in L*; five YlOrRd classes far more.
  const std::vector<int32_t> greys = {hex(0xffffff), hex(0xf0f0f0), hex(0xd9d9d9), hex(0xbdbdbd), hex(0x969696),
                                      hex(0x737373), hex(0x525252), hex(0x252525), hex(0x000000)};
  const std::vector<int32_t> ylorrd = {hex(0xffffb2), hex(0xfecc5c), hex(0xfd8d3c), hex(0xf03b20), hex(0xbd0026)};
  EXPECT_TRUE(ofKind(ColourChecker().warnings(greys, 5, more), ColourWarning::GreyClasses).empty());
  EXPECT_TRUE(ofKind(ColourChecker().warnings(ylorrd, 5, more), ColourWarning::GreyClasses).empty());
}

TEST(ColourChecks, ContrastRatiosAreWcagFigures) {
  EXPECT_DOUBLE_EQ(contrastRatio(hex(0xffffff), hex(0x000000)), 21);
  EXPECT_DOUBLE_EQ(contrastRatio(hex(0x000000), hex(0xffffff)), 21);
  EXPECT_NEAR(contrastRatio(hex(0x777777), hex(0xffffff)), 4.48, 0.01);  // the classic AA borderline
  EXPECT_NEAR(contrastRatio(hex(0xff0000), hex(0xffffff)), 4.0, 0.01);
}

TEST(ColourChecks, TheNoDataColourAgainstEveryClassInEachVision) {
  const std::vector<int32_t> ylorrd = {hex(0xffffb2), hex(0xfecc5c), hex(0xfd8d3c), hex(0xf03b20), hex(0xbd0026)};
  struct Case {
    const char* what;
    int32_t noData;
    ColourWarning::Kind kind;
    Vision vision;
    int named;  // the class the warning names; 0: no warning of that kind in that vision
  } cases[] = {
      // White beside the palest class: apart in normal vision, close as a tritanope sees it, and
      // hardly any contrast.
      {"white", hex(0xffffff), ColourWarning::NoDataClose, Vision::Normal, 0},
      {"white", hex(0xffffff), ColourWarning::NoDataClose, Vision::Tritanopia, 1},
      {"white", hex(0xffffff), ColourWarning::NoDataContrast, Vision::Normal, 1},
      // A dark red that looks like the darkest class.
      {"dark red", hex(0xb00020), ColourWarning::NoDataClose, Vision::Normal, 5},
      {"dark red", hex(0xb00020), ColourWarning::NoDataContrast, Vision::Deuteranopia, 5},
      // Mid grey: apart from every class, yet as light as the orange nearest to it.
      {"mid grey", hex(0x999999), ColourWarning::NoDataClose, Vision::Normal, 0},
      {"mid grey", hex(0x999999), ColourWarning::NoDataContrast, Vision::Normal, 3},
      // Black: 3:1 or more from the darkest class, but a protanope sees that red darker.
      {"black", hex(0x000000), ColourWarning::NoDataContrast, Vision::Normal, 0},
      {"black", hex(0x000000), ColourWarning::NoDataContrast, Vision::Protanopia, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + visionName(c.vision));
    ColourChecker checker;
    int more = 0;
    checker.warnings(ylorrd, 5, more);
    std::vector<ColourWarning> found = ofKind(checker.noDataWarnings(c.noData, 5, more), c.kind);
    found.erase(std::remove_if(found.begin(), found.end(), [&](const ColourWarning& w) { return w.vision != c.vision; }),
                found.end());
    if (c.named == 0) {
      EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front().text);
      continue;
    }
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().first, c.named) << found.front().text;
  }
  ColourChecker checker;
  int more = 0;
  checker.warnings(ylorrd, 5, more);
  const std::vector<ColourWarning> grey = checker.noDataWarnings(hex(0x999999), 5, more, ',');
  ASSERT_GE(grey.size(), 2u);
  EXPECT_EQ(grey[0].text, "The no-data colour contrasts 1,2:1 with class 3, the class nearest to it (3:1 needed)");
  EXPECT_EQ(grey[1].text.substr(0, 52), "With Protanopia the no-data colour contrasts 1,0:1 w");
}

// Kept between calls, the checks find what checking afresh finds, whatever the edit: classes
// recoloured, added or taken out at the start, the middle or the end, runs of equal colours.
TEST(ColourChecks, CheckingAgainAfterEditsFindsWhatAFreshCheckFinds) {
  std::mt19937 random(31);
  auto colour = [&] { return random() % 5 == 0 ? rgb(100, 100, 100) : static_cast<int32_t>(random() & 0xFFFFFF); };
  std::vector<int32_t> classes;
  for (int i = 0; i < 300; ++i) classes.push_back(i % 3 == 0 ? rgb(i % 256, i % 256, i % 256) : colour());
  ColourChecker checker;
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const std::size_t at = classes.empty() ? 0 : random() % (classes.size() + 1);
    switch (random() % 4) {
      case 0:
        if (at < classes.size()) classes[at] = colour();
        break;
      case 1: classes.insert(classes.begin() + static_cast<std::ptrdiff_t>(at), colour()); break;
      case 2:
        if (at < classes.size()) classes.erase(classes.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        if (step % 50 == 0) classes.resize(random() % 4);  // down to none or one class
    }
    int moreKept = 0, moreFresh = 0;
    const std::vector<ColourWarning> kept = checker.warnings(classes, 40, moreKept);
    const std::vector<ColourWarning> fresh = ColourChecker().warnings(classes, 40, moreFresh);
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_EQ(moreKept, moreFresh);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].text, fresh[i].text);
      EXPECT_EQ(kept[i].measure, fresh[i].measure);
    }
  }
}

}  // namespace
}  // namespace tintora
