/*
 * Checks how classes get their colours: from ColorBrewer's fixed sets, from a ramp sampled per
 * class, or from a diverging set centred on a value. Values go through classesOf to a
 * Classification, and classColours pairs it with a ColourSource, whose kind decides how the
 * colours are found. sampleColours is also called directly, to see what it does for class numbers
 * that a scheme has no set for.
 */
#include "classes/class_colours.h"

#include <gtest/gtest.h>

#include "lut/channels.h"

namespace tintora {
namespace {

int32_t rgb(int r, int g, int b) { return composeColor(r, g, b); }

TEST(ClassColours, BrewerSetsAreEachSchemesOwnKClassSets) {
  const BrewerScheme* blues = findBrewerScheme("blues");
  ASSERT_NE(blues, nullptr);
  EXPECT_EQ(blues->minClasses, 3);
  EXPECT_EQ(blues->maxClasses, 9);
  EXPECT_EQ(findBrewerScheme("RdBu")->maxClasses, 11);
  EXPECT_EQ(findBrewerScheme("Paired")->maxClasses, 12);
  EXPECT_EQ(brewerSchemes().size(), 35u);
  // ColorBrewer's Blues 3 is not the first three of Blues 9.
  EXPECT_EQ(brewerColours("Blues", 3), (std::vector<int32_t>{rgb(222, 235, 247), rgb(158, 202, 225), rgb(49, 130, 189)}));
  EXPECT_EQ(brewerColours("Blues", 9).front(), rgb(247, 251, 255));
  // Past the scheme's largest set the lookup returns nothing instead of stretching; filling in for
  // missing sizes is left to sampleColours.
  EXPECT_TRUE(brewerColours("Blues", 10).empty());
}

Classification classesOf(std::vector<double> values, ClassParameters p) {
  std::vector<ClassValue> pairs;
  for (double v : values) pairs.push_back({v, 1});
  return classify(ClassData(pairs), p);
}

TEST(ClassColours, RampsAreSampledAtTheClassCentresOfTheirOwnRange) {
  ColourSource ramp;
  ramp.kind = ColourSource::Kind::Ramp;
  ramp.ramp = {LutEntry::stop(0, kLin, rgb(0, 0, 0), 100), LutEntry::stop(100, kLin, rgb(200, 0, 0), 100)};
  ClassParameters p;
  p.method = ClassMethod::Equal;
  p.classes = 4;
  const Classification c = classesOf({5, 6, 7, 8, 9}, p);
  // The ramp's own 0..100 is used, whatever the data's range. The first of four classes has its
  // centre at 12.5, and 12.5% of red 200 is 25.
  EXPECT_EQ(classColours(c, ramp, false).colours,
            (std::vector<int32_t>{rgb(25, 0, 0), rgb(75, 0, 0), rgb(125, 0, 0), rgb(175, 0, 0)}));
  EXPECT_EQ(classColours(c, ramp, true).colours,
            (std::vector<int32_t>{rgb(175, 0, 0), rgb(125, 0, 0), rgb(75, 0, 0), rgb(25, 0, 0)}));
  // The current ramp is the editor's, on the data: each class takes the colour at its middle.
  ColourSource current = ramp;
  current.kind = ColourSource::Kind::Current;
  current.ramp = {LutEntry::stop(5, kLin, rgb(0, 0, 0), 9), LutEntry::stop(9, kLin, rgb(0, 0, 200), 9)};
  // Here the stops are data values: the first class is 5..6, its middle 5.5 lies an eighth of the
  // way from 5 to 9, and an eighth of blue 200 is 25.
  EXPECT_EQ(classColours(c, current, false).colours,
            (std::vector<int32_t>{rgb(0, 0, 25), rgb(0, 0, 75), rgb(0, 0, 125), rgb(0, 0, 175)}));
}

TEST(ClassColours, BrewerOutsideItsSetsSaysSo) {
  ColourSource source;
  source.scheme = "Greys";
  std::vector<std::string> notes;
  // The smallest set has three colours, so two classes take its ends and skip the middle.
  const std::vector<int32_t> two = sampleColours(source, 2, &notes);
  EXPECT_EQ(two, (std::vector<int32_t>{brewerColours("Greys", 3).front(), brewerColours("Greys", 3).back()}));
  EXPECT_EQ(notes.size(), 1u);
  const std::vector<int32_t> many = sampleColours(source, 13, &notes);
  EXPECT_EQ(many.size(), 13u);
  EXPECT_EQ(many.front(), brewerColours("Greys", 9).front());
  EXPECT_EQ(many.back(), brewerColours("Greys", 9).back());
  // Notes are appended to the caller's list, so the second call leaves the first note in place.
  EXPECT_EQ(notes.size(), 2u);
}

// Centred on 0: classes at the same distance below and above take mirrored colours of the diverging
// set, the narrow side using the set's middle; astride, the class holding 0 takes the middle colour.
TEST(ClassColours, CentredClassesTakeMirroredColours) {
  ClassParameters p;
  p.method = ClassMethod::Equal;
  p.classes = 6;
  p.centre = 0;
  ColourSource rdbu;
  rdbu.scheme = "RdBu";
  const Classification c = classesOf({-2, -1, 0.5, 3, 6, 10}, p);  // step 2
  ASSERT_EQ(c.bounds, (std::vector<double>{-2, 0, 2, 10}));
  const std::vector<int32_t> set4 = brewerColours("RdBu", 4);
  // One class lies below 0 and two above. The wider side sets the size, 2 x 2 = 4 colours, and the
  // single lower class takes index 1, next to the middle, leaving the strongest colour at index 0
  // unused.
  EXPECT_EQ(classColours(c, rdbu, false).colours, (std::vector<int32_t>{set4[1], set4[2], set4[3]}));

  p.astride = true;
  const Classification a = classesOf({-2, -1, 0.5, 3, 6, 10}, p);
  ASSERT_EQ(a.bounds, (std::vector<double>{-3, -1, 1, 3, 10}));
  const std::vector<int32_t> set5 = brewerColours("RdBu", 5);
  // Class -1..1 holds 0 and takes index 2, the middle of 2 x 2 + 1 = 5 colours; the one class
  // below takes index 1 and the two above take 3 and 4.
  EXPECT_EQ(classColours(a, rdbu, false).colours, (std::vector<int32_t>{set5[1], set5[2], set5[3], set5[4]}));
}

}  // namespace
}  // namespace tintora
