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
  EXPECT_EQ(warnings.size(), 4u * 3);  // three for each vision
  EXPECT_EQ(more, 4 * (99 - 3));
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
