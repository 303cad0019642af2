/*
 * Checks the text form of a classification and its way back to a colour table. recipeOf turns
 * chosen settings into entries, recipeText writes them as option=value lines, and parseRecipe
 * reads them again. From there recipeArguments gives command-line options, while classesByRecipe
 * classes the data and returns a LutTable. Input that cannot be used ends in a DescribedError.
 */
#include "classes/class_recipe.h"

#include <gtest/gtest.h>

#include "util/runtime_error.h"

namespace tintora {
namespace {

TEST(ClassRecipe, ReadsBackWhatItWritesAndGivesTheOptions) {
  const std::vector<RecipeEntry> entries = {
      {"method", "pretty"}, {"classes", "6"}, {"centre", "0"}, {"astride", "yes"}, {"colours", "my ramps/RdBu.cpt"}};
  const std::string text = recipeText(entries);
  EXPECT_EQ(text,
            "# Tintora classes: tintora-classify DATA --recipe FILE makes them again\n"
            "method=pretty\nclasses=6\ncentre=0\nastride=yes\ncolours=my ramps/RdBu.cpt\n");
  EXPECT_EQ(parseRecipe(text), entries);
  // A flag set to yes becomes a bare option without a value, and a value with a blank in it stays
  // one argument, so no quoting is needed.
  EXPECT_EQ(recipeArguments(entries), (std::vector<std::string>{"--method", "pretty", "--classes", "6", "--centre", "0",
                                                                "--astride", "--colours", "my ramps/RdBu.cpt"}));
  // Written on another system: CR LF, blanks around the parts, a flag turned off.
  EXPECT_EQ(recipeArguments(parseRecipe("\r\n method = jenks \r\n reverse=no\r\n")),
            (std::vector<std::string>{"--method", "jenks"}));
}

TEST(ClassRecipe, ARecipeThatCannotBeReadSaysWhere) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"method=jenks\nclasses 5\n", "line 2: not option=value: classes 5"},
      {"# made by hand\nmethod=jenks\nout=x.lut\n", "line 3: a recipe holds no option \"out\""},
      {"classes=5\n", "the recipe names no method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseRecipe(c.text);
      // Reached only if parsing did not throw. It records the failure without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << "read";
    } catch (const DescribedError& error) {
      EXPECT_STREQ(error.what(), c.said);
    }
  }
}

// Three clusters: natural breaks in the gaps, ColorBrewer's three YlOrRd classes, the stops on the
// data's ends, as tintora-classify and the Classes window place them.
TEST(ClassRecipe, MakesTheClassesAgainOnTheData) {
  std::vector<ClassValue> values;
  for (double v : {1, 2, 3, 10, 11, 12, 30, 31, 32}) values.push_back({v, 1});
  const ClassData data(values);
  const LutTable table = classesByRecipe(parseRecipe("method=jenks\nclasses=3\n"), data);
  ASSERT_EQ(table.size(), 4u);
  // Breaks fall midway in the gaps: (3 + 10) / 2 = 6.5 and (12 + 30) / 2 = 21. Three classes need
  // four stops, and the closing one repeats the last class's colour.
  const double stops[] = {1, 6.5, 21, 32};
  const int32_t colours[] = {0xA0EDFF, 0x4CB2FE, 0x203BF0, 0x203BF0};  // COLORREF of ffeda0 feb24c f03b20
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(table[i].value, stops[i]);
    EXPECT_EQ(table[i].color, colours[i]);
  }
  // What the Classes window keeps reads back as the same classification.
  ClassParameters parameters;
  parameters.method = ClassMethod::Percentiles;
  parameters.percentiles = {25, 50, 75.5};
  parameters.centre = 11;
  parameters.astride = true;
  ColourSource puor;
  puor.scheme = "PuOr";
  const std::vector<RecipeEntry> kept = recipeOf(parameters, puor, true);
  EXPECT_EQ(recipeText(kept), "# Tintora classes: tintora-classify DATA --recipe FILE makes them again\n"
                              "method=percentiles\npercentiles=25 50 75.5\ncentre=11\nastride=yes\ncolours=PuOr\n"
                              "reverse=yes\n");
  const LutTable again = classesByRecipe(parseRecipe(recipeText(kept)), data);
  const Classification direct = classify(data, parameters);
  EXPECT_EQ(again.size(), direct.classes.size() + 1);
  // Parsing happens inside the expectation, so an error from either step satisfies it.
  for (const char* bad : {"method=jenks\nclasses=x\n", "method=jenks\ncolours=Rainbow\n", "method=nearest\n"})
    EXPECT_THROW(classesByRecipe(parseRecipe(bad), data), DescribedError) << bad;
}

TEST(ClassRecipe, TheSidecarSitsBesideTheLut) {
  // A .lut ending is replaced in either case; any other ending is kept and added to, and a bare
  // "lut" without a dot counts as a name.
  EXPECT_EQ(recipePathFor("maps/rates.lut"), "maps/rates.classes");
  EXPECT_EQ(recipePathFor("RATES.LUT"), "RATES.classes");
  EXPECT_EQ(recipePathFor("rates.cpt"), "rates.cpt.classes");
  EXPECT_EQ(recipePathFor("lut"), "lut.classes");
}

}  // namespace
}  // namespace tintora
