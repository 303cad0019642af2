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
      ADD_FAILURE() << "read";
    } catch (const DescribedError& error) {
      EXPECT_STREQ(error.what(), c.said);
    }
  }
}

TEST(ClassRecipe, TheSidecarSitsBesideTheLut) {
  EXPECT_EQ(recipePathFor("maps/rates.lut"), "maps/rates.classes");
  EXPECT_EQ(recipePathFor("RATES.LUT"), "RATES.classes");
  EXPECT_EQ(recipePathFor("rates.cpt"), "rates.cpt.classes");
  EXPECT_EQ(recipePathFor("lut"), "lut.classes");
}

}  // namespace
}  // namespace tintora
