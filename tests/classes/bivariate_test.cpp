#include "classes/bivariate.h"
#include "classes/bivariate_palettes.h"

#include <gtest/gtest.h>

#include "support/class_parameters.h"

#include <cmath>
#include <random>

#include "lut/colour_difference.h"

namespace tintora {
namespace {

using testing::withMethod;

// Known classes on both axes: x by manual breaks at 3.5 and 6.5, y equal intervals of 0..90 (bounds
// 30 and 60, a value on a bound in the lower class); one object stands for two, one lacks its y.
TEST(Bivariate, PutsEachObjectInTheCellOfItsTwoClasses) {
  ClassParameters x = withMethod(ClassMethod::Manual, 3);
  x.breaks = {3.5, 6.5};
  const std::vector<BivariateObject> objects = {{1, 0},  {2, 50}, {3, 90},  {4, 10},      {5, 40, 2},
                                                {6, 70}, {7, 30}, {8, 60},  {9, 90},      {9, NAN}};
  const BivariateClasses result = classifyBivariate(objects, x, withMethod(ClassMethod::Equal, 3));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.x.bounds, (std::vector<double>{1, 3.5, 6.5, 9}));
  EXPECT_EQ(result.y.bounds, (std::vector<double>{0, 30, 60, 90}));
  EXPECT_EQ(result.objectCell, (std::vector<int>{0, 3, 6, 1, 4, 7, 2, 5, 8, -1}));
  ASSERT_EQ(result.cells.size(), 9u);
  const BivariateCell& middle = result.cells[4];
  EXPECT_EQ(middle.xClass, 1);
  EXPECT_EQ(middle.yClass, 1);
  EXPECT_EQ(middle.xLower, 3.5);
  EXPECT_EQ(middle.xUpper, 6.5);
  EXPECT_EQ(middle.yLower, 30);
  EXPECT_EQ(middle.yUpper, 60);
  EXPECT_EQ(middle.count, 2);
  EXPECT_DOUBLE_EQ(middle.share, 0.2);  // 2 of the 10 objects with both values
  EXPECT_DOUBLE_EQ(result.cells[8].share, 0.1);
  // The object without y is in neither axis: x's last class holds 7, 8 and 9 once.
  EXPECT_EQ(result.x.classes[2].count, 3);
  // x in thirds of 1..9: SDAM 60, SDCM 6.
  EXPECT_DOUBLE_EQ(result.xFit.gvf, 0.9);
}

TEST(Bivariate, AnAxisThatCannotBeClassedIsNamed) {
  const std::vector<BivariateObject> objects = {{1, -1}, {2, 0}, {3, 5}};
  const BivariateClasses result =
      classifyBivariate(objects, withMethod(ClassMethod::Quantile, 3), withMethod(ClassMethod::Geometric, 3), "rate", "income");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.rfind("income: ", 0), 0u) << result.error;
  EXPECT_FALSE(classifyBivariate({{NAN, 1}}, withMethod(ClassMethod::Equal, 3), withMethod(ClassMethod::Equal, 3)).ok());
}

// The cell of every object against its classes found from the bounds alone, for methods that place
// bounds between values and on them, with counts; the values classed as the floats they are stored as.
TEST(Bivariate, CellIndexAgreesWithTheBoundsByBruteForce) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(0, 60), count(1, 4);
  for (const auto& [xm, ym, n] : {std::tuple{ClassMethod::Jenks, ClassMethod::Quantile, 3},
                                  std::tuple{ClassMethod::Equal, ClassMethod::Jenks, 4},
                                  std::tuple{ClassMethod::Quantile, ClassMethod::Pretty, 4}}) {
    std::vector<BivariateObject> objects;
    for (int k = 0; k < 500; ++k) objects.push_back({value(random) / 4.0, value(random) * value(random) / 7.0, double(count(random))});
    const BivariateClasses result = classifyBivariate(objects, withMethod(xm, n), withMethod(ym, n));
    ASSERT_TRUE(result.ok()) << result.error;
    const auto classOf = [](const std::vector<double>& bounds, double v) {
      int c = 0;
      while (c + 2 < int(bounds.size()) && v > bounds[c + 1]) ++c;
      return c;
    };
    std::vector<double> counts(result.cells.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const int i = classOf(result.x.bounds, asSingle(objects[k].x)),
                j = classOf(result.y.bounds, asSingle(objects[k].y));
      ASSERT_EQ(result.objectCell[k], j * result.xCount() + i) << objects[k].x << ", " << objects[k].y;
      counts[result.objectCell[k]] += objects[k].count;
    }
    for (std::size_t c = 0; c < counts.size(); ++c) EXPECT_EQ(result.cells[c].count, counts[c]);
  }
}

TEST(BivariatePalettes, GridBlendsBetweenTheCornersFromTheLightOne) {
  const BivariateCorners corners = *bivariateCornersByName("blue-pink");
  for (int n : {3, 4}) {
    const BivariatePalette grid = blendedGrid(corners, n, n);
    ASSERT_EQ(grid.colours.size(), std::size_t(n * n));
    EXPECT_EQ(grid.at(0, 0), corners.light);
    EXPECT_EQ(grid.at(n - 1, 0), corners.xEnd);
    EXPECT_EQ(grid.at(0, n - 1), corners.yEnd);
    EXPECT_EQ(grid.at(n - 1, n - 1), corners.dark);
    // Lightness falls along the diagonal.
    for (int k = 0; k + 1 < n; ++k) EXPECT_GT(cieLightness(grid.at(k, k)), cieLightness(grid.at(k + 1, k + 1)));
  }
  // Two ramps meet in the middle of their light ends; an unknown or non-sequential scheme is refused.
  const BivariateCorners ramps = *bivariateCornersByName("Blues+Reds");
  EXPECT_LT(ciede2000(ramps.light, 0xFFFFFF), 5);
  EXPECT_FALSE(bivariateCornersByName("Blues+RdBu"));
  EXPECT_FALSE(bivariateCornersByName("no-such"));
}

TEST(BivariatePalettes, ValueByAlphaFadesTheRampTowardsTheBackground) {
  const std::vector<int32_t> ramp = {0x0000FF, 0x00FF00, 0xFF0000};
  const BivariatePalette grid = valueByAlphaGrid(ramp, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid.at(i, 2), ramp[i]);
    EXPECT_GT(cieLightness(grid.at(i, 0)), cieLightness(grid.at(i, 1)));
    EXPECT_GT(cieLightness(grid.at(i, 1)), cieLightness(grid.at(i, 2)));
    EXPECT_NE(grid.at(i, 0), 0xFFFFFF);  // never the background itself
  }
}

// Every preset at both sizes: which pass, and where the others fail. A 3 x 3 grid from published
// corners mostly passes; a 4 x 4 grid blended between the same corners has steps too small to.
TEST(BivariatePalettes, EveryPresetIsChecked) {
  struct Expected {
    const char* name;
    int n;
    std::size_t failures;
    const char* first;  // the first failure's line, when there is one
  };
  const Expected table[] = {
      {"blue-pink", 3, 1, "x1 y1 \xE2\x80\x93 x2 y1: 4.9 \xCE\x94" "E in Protanopia (5 needed)"},
      {"blue-pink", 4, 14, "x2 y1 \xE2\x80\x93 x3 y1: 8.2 \xCE\x94" "E in Normal vision (10 needed)"},
      {"green-blue", 3, 0, ""},
      {"green-blue", 4, 5, "x4 y1 \xE2\x80\x93 x4 y2: 8.1 \xCE\x94" "E in Normal vision (10 needed)"},
      {"purple-gold", 3, 0, ""},
      {"purple-gold", 4, 3, "x2 y1 \xE2\x80\x93 x3 y1: 8.7 \xCE\x94" "E in Normal vision (10 needed)"},
      {"purple-green", 3, 2, "x3 y1 \xE2\x80\x93 x3 y2: 7.4 \xCE\x94" "E in Normal vision (10 needed)"},
      {"purple-green", 4, 9, "x4 y1 \xE2\x80\x93 x4 y2: 4.9 \xCE\x94" "E in Normal vision (10 needed)"},
      {"teal-orange", 3, 0, ""},
      {"teal-orange", 4, 3, "x4 y1 \xE2\x80\x93 x4 y2: 7.8 \xCE\x94" "E in Normal vision (10 needed)"},
      {"teal-red", 3, 0, ""},
      {"teal-red", 4, 7, "x1 y1 \xE2\x80\x93 x1 y2: 9.9 \xCE\x94" "E in Normal vision (10 needed)"},
  };
  ASSERT_EQ(bivariatePresets().size() * 2, std::size(table));
  for (const Expected& e : table) {
    SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.n));
    const PaletteCheck check = checkPalette(blendedGrid(*bivariateCornersByName(e.name), e.n, e.n));
    ASSERT_EQ(check.failures.size(), e.failures);
    if (e.failures) {
      EXPECT_EQ(check.failures.front(), e.first);
    }
    for (double least : check.least) EXPECT_GT(least, 3);
  }
}

// Cells alike in normal vision are named, and a grid whose diagonal keeps one lightness fails in
// greyscale only along the diagonal.
TEST(BivariatePalettes, CheckNamesTheCellsThatFail) {
  BivariatePalette same{2, 2, {0x808080, 0x808080, 0x0000FF, 0xFF0000}};
  const PaletteCheck check = checkPalette(same);
  ASSERT_FALSE(check.passes());
  EXPECT_EQ(check.failures.front().rfind("x1 y1 \xE2\x80\x93 x2 y1: 0 ", 0), 0u) << check.failures.front();
  EXPECT_EQ(check.least[0], 0);
  // Red and a grey of its L*: far apart in colour, one in greyscale.
  const int32_t red = 0x0000FF, grey = 0x777777;
  const BivariatePalette flat{2, 2, {red, 0xFF0000, 0x00FF00, grey}};
  const PaletteCheck diagonal = checkPalette(flat);
  EXPECT_LT(diagonal.least[4], PaletteCheck::kDeficient);
  EXPECT_GT(diagonal.least[0], PaletteCheck::kNormal);
}

}  // namespace
}  // namespace tintora
