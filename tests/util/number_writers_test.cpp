// Every text that shows a number is written by the project's own writers, with the separator they
// are given, whatever the C library's locale says.
#include <gtest/gtest.h>

#include "classes/classification.h"
#include "editor/editor_texts.h"
#include "editorwindows/colour_checks.h"
#include "support/comma_locale.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {
namespace {

TEST(NumberWriters, KeepTheirSeparatorInACommaLocale) {
  const testing::CommaLocale comma;
  if (!comma.name()) GTEST_SKIP() << "no de_DE or fr_FR locale here (Debian's locales-all has them)";
  const NumberStyle commaStyle{",", ""};
  struct Case {
    std::string written, expected;
  } cases[] = {
      {positionText(2.5, 2, '.'), "2.50"},
      {positionText(-0.001, 2, '.'), "0.00"},
      {positionText(2.5, 2, ','), "2,50"},
      {objectsText(1, 8, '.'), "1 object (12.5 %)"},
      {objectsText(3, 8, ','), "3 objects (37,5 %)"},
      {numberToText(-1.5, '.', 10), "-1.5"},
      {numberToText(1.5e-7, '.', 7), "1.5E-07"},
      {peopleNumber(1234.5, 2), "1234.50"},
      {peopleNumber(1.5e20, commaStyle), "1,5e+20"},
      {percentText(0.125, ','), "12,5 %"},
      {formatFixed(17, '.'), "17.00"},
      {hexColour(0x00FF8000), "#ff8000"},
      {hexDigits(0x80004005u, 8), "80004005"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected) << "in " << comma.name();

  ClassParameters geometric;
  geometric.method = ClassMethod::Geometric;
  const Classification refused = classify(ClassData({{-1.5, 1}, {2, 1}}), geometric);
  EXPECT_EQ(refused.error, "Geometric classes need values above zero; the smallest value is -1.5.");

  // Red beside a red a hair darker: hard to tell apart, by a measure written with a point.
  int more = 0;
  const std::vector<ColourWarning> close = ColourChecker().warnings({0x0000F0, 0x0000EE}, 5, more);
  ASSERT_FALSE(close.empty());
  EXPECT_NE(close.front().text.find("E 0."), std::string::npos) << close.front().text;
}

}  // namespace
}  // namespace tintora
