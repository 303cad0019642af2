/*
 * Checks ClassData, classify, parseBreakList and suggestClassCount on small inputs whose results
 * can be worked out by hand. Most tests build weighted or unit-count data, fill a ClassParameters
 * and compare the bounds, counts and notes of the Classification that comes back. A request that
 * cannot be met gives ok() false and words in error, while one met with fewer classes stays ok and
 * says so in notes. Typed breaks pass through parseBreakList first, and its sorted values then
 * serve as the manual breaks.
 */
#include "classes/classification.h"
#include "classes/break_list.h"
#include "classes/class_fit.h"

#include <gtest/gtest.h>

#include "support/class_parameters.h"

#include <cmath>

#include "support/comma_locale.h"

namespace tintora {
namespace {

ClassData dataOf(std::vector<ClassValue> pairs) { return ClassData(std::move(pairs)); }

// Gives each value a count of 1, so object counts in the results equal the number of values
// listed.
ClassData plainData(const std::vector<double>& values) {
  std::vector<ClassValue> pairs;
  for (double v : values) pairs.push_back({v, 1});
  return ClassData(pairs);
}

std::vector<double> countsOf(const Classification& c) {
  std::vector<double> counts;
  for (const ClassInterval& ci : c.classes) counts.push_back(ci.count);
  return counts;
}

using testing::withMethod;

TEST(ClassData, SortsMergesAndLeavesOutNoData) {
  // The four dropped pairs are NaN, infinity, the zero count and the negative count. The two pairs
  // at 3 merge into one with count 1 + 4 = 5, and dropped() counts pairs, not their objects.
  const ClassData data = dataOf({{3, 1}, {1, 2}, {3, 4}, {NAN, 5}, {2, 0}, {INFINITY, 1}, {4, -1}, {-0.0, 1}});
  EXPECT_EQ(data.values(), (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(data.counts(), (std::vector<double>{1, 2, 5}));
  EXPECT_EQ(data.dropped(), 4u);
  EXPECT_EQ(data.total(), 8);
}

// Type 7 on the values repeated by their counts, as R's quantile(rep(v, c), p, type = 7).
TEST(ClassData, QuantileIsTypeSevenOfTheExpandedValues) {
  // With six objects the position is 5p, counted from zero. For p = 0.7 that is 3.5, halfway
  // between the 2 at position 3 and the 10 at position 4, hence 6.
  const ClassData data = dataOf({{1, 3}, {2, 1}, {10, 2}});  // 1 1 1 2 10 10
  struct Case {
    double p, expected;
  } cases[] = {{0, 1}, {0.25, 1}, {0.5, 1.5}, {0.6, 2}, {0.7, 6}, {0.75, 8}, {1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_DOUBLE_EQ(data.quantile(c.p), c.expected);
  }
}

TEST(Classification, EqualIntervalSplitsTheRangeEvenly) {
  const Classification c = classify(plainData({0, 1, 2, 5, 9, 10}), withMethod(ClassMethod::Equal, 4));
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.bounds, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
  // A value on a bound belongs to the class below (5 in the second class).
  EXPECT_EQ(countsOf(c), (std::vector<double>{3, 1, 0, 2}));
  // The share is by objects: the second class holds only the 5, one of six.
  EXPECT_DOUBLE_EQ(c.classes[1].share, 1.0 / 6);
  EXPECT_EQ(c.classes[1].min, 5);
  // An empty class keeps its place in the list, so class i still lies between bounds i and i + 1.
  // Its minimum is NaN, which equals nothing, so isnan has to test it.
  EXPECT_TRUE(c.classes[2].empty());
  EXPECT_TRUE(std::isnan(c.classes[2].min));
}

TEST(Classification, QuantilesWeightByTheCountsAndMergeRepeatedBounds) {
  // 10 objects: eight of them hold 0, so the lower quartiles all fall on 0.
  const ClassData data = dataOf({{0, 8}, {5, 1}, {9, 1}});
  // The quartile positions 2.25, 4.5 and 6.75 all fall among the eight zeros, so the raw bounds 0,
  // 0, 0, 0, 9 merge to 0, 9 and one class is left.
  const Classification c = classify(data, withMethod(ClassMethod::Quantile, 4));
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.bounds, (std::vector<double>{0, 9}));
  EXPECT_TRUE(c.fewerClasses);
  EXPECT_FALSE(c.notes.empty());

  // Eight objects put the median at position 3.5, between the last 2 and the first 3, which gives
  // 2.5 with four objects on each side.
  const Classification even = classify(dataOf({{1, 2}, {2, 2}, {3, 2}, {4, 2}}), withMethod(ClassMethod::Quantile, 2));
  EXPECT_EQ(even.bounds, (std::vector<double>{1, 2.5, 4}));
  EXPECT_EQ(countsOf(even), (std::vector<double>{4, 4}));
}

TEST(Classification, MoreClassesThanValuesGiveFewerClassesWithANote) {
  for (ClassMethod method : {ClassMethod::Equal, ClassMethod::Quantile, ClassMethod::Jenks, ClassMethod::MaxBreaks,
                             ClassMethod::Geometric}) {
    SCOPED_TRACE(methodName(method));
    const Classification c = classify(plainData({1, 2, 4}), withMethod(method, 7));
    ASSERT_TRUE(c.ok());
    EXPECT_TRUE(c.fewerClasses);
    EXPECT_LE(c.classCount(), 3);
    ASSERT_FALSE(c.notes.empty());
    // Only the first note is searched, so the remark on distinct values has to come before the
    // others.
    EXPECT_NE(c.notes.front().find("only 3 distinct values"), std::string::npos) << c.notes.front();
  }
}

TEST(Classification, BadInputNamesTheProblemAndClassesNothing) {
  struct Case {
    ClassParameters parameters;
    std::vector<double> values;
    // A fragment that the error must contain; the rest of the message may be reworded freely.
    const char* words;
  };
  ClassParameters geometric = withMethod(ClassMethod::Geometric);
  ClassParameters fixed = withMethod(ClassMethod::Fixed);
  fixed.width = 0;
  ClassParameters tooMany = withMethod(ClassMethod::Fixed);
  // A range of 1 cut at this width would need about a million classes.
  tooMany.width = 1e-6;
  ClassParameters manyBreaks = withMethod(ClassMethod::Manual);
  // The 998 breaks all lie inside the data's 0 to 1000, so they would make 999 classes.
  for (int b = 1; b < 999; ++b) manyBreaks.breaks.push_back(b);
  const Case cases[] = {
      {geometric, {0, 1, 2}, "above zero"},
      {geometric, {-3, 1, 2}, "-3"},
      {fixed, {1, 2}, "width"},
      {tooMany, {0, 1}, "more than"},
      {withMethod(ClassMethod::Equal, 0), {1, 2}, "number of classes"},
      {withMethod(ClassMethod::Quantile), {}, "no values"},
      {manyBreaks, {0, 1000}, "more than the 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const Classification result = classify(plainData(c.values), c.parameters);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.words), std::string::npos) << result.error;
    EXPECT_TRUE(result.classes.empty());
  }
}

TEST(Classification, AllValuesEqualMakeOneClassInEveryMethod) {
  for (const MethodInfo& info : classMethods()) {
    const ClassMethod method = info.method;
    SCOPED_TRACE(methodName(method));
    ClassParameters p = withMethod(method);
    p.percentiles = {25, 50};
    const Classification c = classify(dataOf({{7, 3}}), p);
    ASSERT_TRUE(c.ok()) << c.error;
    // The sum must equal the single value's count of 3, which shows its objects are neither lost
    // nor counted in two classes.
    double total = 0;
    for (const ClassInterval& ci : c.classes) total += ci.count;
    EXPECT_EQ(total, 3);
    EXPECT_GE(c.classCount(), 1);
  }
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

TEST(Classification, ManualBreaksKeepWhatIsSoundAndSayWhatWasDropped) {
  // Mixes semicolon, comma, space, newline and tab as separators. 1e1 reads as 10, but hexadecimal
  // 0x10 is refused, and the second 2 is the one repeat.
  const BreakList list = parseBreakList("5; 2,abc 2\n 1e1\t-7 0x10 8");
  EXPECT_EQ(list.values, (std::vector<double>{-7, 2, 5, 8, 10}));
  ASSERT_EQ(list.notes.size(), 3u);
  EXPECT_EQ(list.notes[0], "Not a number, dropped: \"abc\", \"0x10\".");
  EXPECT_EQ(list.notes[1], "1 repeat dropped.");
  EXPECT_EQ(list.notes[2], "Sorted into ascending order.");

  ClassParameters p;
  p.method = ClassMethod::Manual;
  p.breaks = list.values;
  // The data's ends 0 and 9 become the outer bounds. Break 10 lies beyond 9 as well, so it is
  // absent from the bounds just like -7.
  const Classification c = classify(ClassData({{0, 1}, {3, 1}, {9, 1}}), p);
  EXPECT_EQ(c.bounds, (std::vector<double>{0, 2, 5, 8, 9}));
  ASSERT_EQ(c.notes.size(), 2u);
  EXPECT_EQ(c.notes[0], "Break -7 dropped: it lies outside the data (0 to 9).");
  // Breaks equal to a limit count as outside, since the limits already bound the end classes.
  EXPECT_EQ(parseBreakList("0 50 100 101", 0, 100).notes.front(), "Outside the data, dropped: \"0\", \"100\", \"101\".");
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

TEST(Classification, PercentilesBoundAtTheTypeSevenValues) {
  ClassParameters p;
  p.method = ClassMethod::Percentiles;
  p.percentiles = {50, 100, 25, 150};  // mapclassify lists 100; 150 is no percentile
  std::vector<ClassValue> pairs;
  for (int v = 1; v <= 9; ++v) pairs.push_back({static_cast<double>(v), 1});
  // For nine values the position is 8p: 25 gives position 2, the value 3, and 50 gives position 4,
  // the value 5. Percentile 100 lands on the maximum 9 and adds no second bound there, and the
  // unsorted input still yields ascending bounds.
  const Classification c = classify(ClassData(pairs), p);
  EXPECT_EQ(c.bounds, (std::vector<double>{1, 3, 5, 9}));
  ASSERT_EQ(c.notes.size(), 1u);
  EXPECT_EQ(c.notes[0], "Percentile 150 dropped: percentiles lie between 0 and 100.");
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

TEST(Classification, FixedAndGeometricBounds) {
  struct Case {
    ClassMethod method;
    double width;
    int classes;
    // The fixed rows leave classes at 0 because the width decides the number: from 1, three steps
    // of 2.5 reach 8.5, past 8, while 0 to 2 in steps of 1 ends exactly on the maximum. The
    // geometric ratio is the cube root of 1000 / 1, so 10.
    std::vector<double> values, bounds;
  } cases[] = {
      // Every fixed class is the width wide: the last reaches past the maximum.
      {ClassMethod::Fixed, 2.5, 0, {1, 2, 6, 8}, {1, 3.5, 6, 8.5}},
      {ClassMethod::Fixed, 1, 0, {0, 2}, {0, 1, 2}},
      {ClassMethod::Geometric, 0, 3, {1, 5, 30, 1000}, {1, 10, 100, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(methodName(c.method));
    ClassParameters p;
    p.method = c.method;
    p.width = c.width;
    p.classes = c.classes;
    const Classification result = classify(plainData(c.values), p);
    // Stops the test on a length mismatch, before the loop indexes both lists.
    ASSERT_EQ(result.bounds.size(), c.bounds.size());
    for (std::size_t i = 0; i < c.bounds.size(); ++i) EXPECT_NEAR(result.bounds[i], c.bounds[i], 1e-12 * c.bounds.back());
  }
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

// Three tight clusters: two classes leave a GVF of about 0.75, three reach 0.9999.
TEST(Classification, SuggestTakesTheFewestNaturalBreaksThatReachAGvfOfNineTenths) {
  // GVF is 1 - SDCM / SDAM, the part of the squared deviations that the classes account for. In
  // the uniform case below, three classes of 5, 5 and 6 values leave 37.5 of 340, about 0.89, so a
  // fourth is needed.
  EXPECT_EQ(suggestClassCount(plainData({0, 1, 2, 100, 101, 102, 200, 201, 202})), 3);
  // Squared deviations are 15004 about the mean 51 but only 4 within the two clusters, a GVF of
  // about 0.9997.
  EXPECT_EQ(suggestClassCount(plainData({0, 1, 2, 100, 101, 102})), 2);
  // A single distinct value has no deviation to account for; 0 here means no suggestion, not a
  // usable class count.
  EXPECT_EQ(suggestClassCount(plainData({5})), 0);
  // Uniform data never reach 0.9 with two classes (0.75) but do with four (0.9375).
  EXPECT_EQ(suggestClassCount(plainData({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})), 4);
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

TEST(Classification, CentringOneValueOrAFarCentreStaysBounded) {
  for (ClassMethod method : {ClassMethod::Equal, ClassMethod::Pretty, ClassMethod::StdDev}) {
    SCOPED_TRACE(methodName(method));
    ClassParameters p = withMethod(method);
    p.centre = 5;
    // One distinct value gives a range of zero width, with the centre 5 lying outside it; all
    // three objects must still be classed.
    const Classification one = classify(dataOf({{7, 3}}), p);
    ASSERT_TRUE(one.ok()) << one.error;
    double objects = 0;
    for (const ClassInterval& c : one.classes) objects += c.count;
    EXPECT_EQ(objects, 3);
    // Against a data range of 3, classes reaching out to this centre would be far too many or too
    // wide, so an error is expected instead.
    p.centre = 1e12;
    const Classification far = classify(plainData({0, 1, 2, 3}), p);
    EXPECT_FALSE(far.ok());
    EXPECT_NE(far.error.find("too far"), std::string::npos) << far.error;
  }
}

// Qt on Unix sets the C library's locale from the environment: typed breaks keep their point in a
// locale whose decimal separator is a comma.
TEST(Classification, BreakListsReadAPointInACommaLocale) {
  // Declared outside the block so that the parsed list outlives the comma locale object and is
  // checked after its scope ends.
  BreakList list;
  {
    const testing::CommaLocale comma;
    if (!comma.name()) GTEST_SKIP() << "no de_DE or fr_FR locale here (Debian's locales-all has them)";
    // A parser that followed the locale would stop at the point and read 2.5 as 2.
    list = parseBreakList("-0.25 1e-1 2.5 10");
  }
  EXPECT_EQ(list.values, (std::vector<double>{-0.25, 0.1, 2.5, 10}));
  // The streamed front() is evaluated only when the check fails, that is when notes has an entry.
  EXPECT_TRUE(list.notes.empty()) << list.notes.front();
}

}  // namespace
}  // namespace tintora
