// The California county employment densities that mapclassify's tests class, with mapclassify's
// published results as the expectations.
#include <gtest/gtest.h>

#include "support/class_parameters.h"

#include <cmath>

#include "classes/classification.h"
#include "classes/class_fit.h"
#include "classes/data_reader.h"
#include "classes/natural_breaks.h"
#include "support/build_paths.h"

namespace tintora {
namespace {

ClassData calemp() {
  // The function-local static reads the file once, on the first call; later calls return a copy of
  // the loaded data, so a test cannot alter what the next one sees.
  static const ClassData data =
      readClassDataFile(std::string(TINTORA_TEST_DATA) + "/classes/calemp.csv", DataReadOptions{"emp/sq km", std::nullopt}).data;
  return data;
}

using testing::withMethod;

// uppers and counts run in parallel, one element per class from the lowest up, and the counts of
// each row add up to the 58 values.
struct Expected {
  ClassMethod method;
  std::vector<double> uppers;  // the upper bounds, mapclassify's bins
  std::vector<double> counts;
};

TEST(Calemp, ClassesAsMapclassifyPublishes) {
  ASSERT_EQ(calemp().size(), 58u);
  // The BoxPlot row shows a bound below all data: quartiles 2.5675 and 39.53 are 36.9625 apart,
  // and 1.5 times that below the lower one is -52.87625, so its first class is empty.
  const Expected cases[] = {
      {ClassMethod::Jenks, {75.29, 192.05, 370.5, 722.85, 4111.45}, {49, 3, 4, 1, 1}},
      {ClassMethod::Equal, {822.394, 1644.658, 2466.922, 3289.186, 4111.45}, {57, 0, 0, 0, 1}},
      {ClassMethod::Quantile, {1.464, 5.798, 13.278, 54.616, 4111.45}, {12, 11, 12, 11, 12}},
      {ClassMethod::MaxBreaks, {146.005, 228.49, 546.675, 2417.15, 4111.45}, {50, 2, 4, 1, 1}},
      {ClassMethod::BoxPlot, {-52.87625, 2.5675, 9.365, 39.53, 94.97375, 4111.45}, {0, 15, 14, 14, 6, 9}},
      {ClassMethod::HeadTail, {125.92810344827588, 811.26, 4111.45}, {50, 7, 1}},
      {ClassMethod::Pretty, {1000, 2000, 3000, 4000, 5000}, {57, 0, 0, 0, 1}},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(methodName(e.method));
    const Classification c = classify(calemp(), withMethod(e.method));
    ASSERT_TRUE(c.ok()) << c.error;
    // Stops the test before the loop could index past the classes; the number differs by method,
    // three for HeadTail and six for BoxPlot.
    ASSERT_EQ(c.classCount(), static_cast<int>(e.uppers.size()));
    for (std::size_t i = 0; i < e.uppers.size(); ++i) {
      // The tolerance grows with the bound, about 4e-6 at 4111.45, but does not drop below 1e-9
      // for small ones.
      EXPECT_NEAR(c.classes[i].upper, e.uppers[i], 1e-9 * std::max(1.0, std::fabs(e.uppers[i]))) << "class " << i;
      EXPECT_EQ(c.classes[i].count, e.counts[i]) << "class " << i;
    }
  }
}

TEST(Calemp, NaturalBreaksFit) {
  const Classification c = classify(calemp(), withMethod(ClassMethod::Jenks));
  const FitMeasures fit = fitMeasures(calemp(), c.classes);
  EXPECT_NEAR(fit.sdcm, 26654.78, 0.005);
  EXPECT_NEAR(fit.gvf, 0.998435, 5e-7);
  // Element 4 belongs to five classes. The optimiser's own sum must agree with the one measured
  // from the finished classes.
  EXPECT_NEAR(naturalBreaks(calemp(), 5).sdcm[4], fit.sdcm, 1e-6);
}

// Counts 1 + (7 i mod 5) for the i-th smallest value (from 0): 174 objects. The weighted optimum
// differs from the plain one, and shifting the data by 1e9 keeps it.
TEST(Calemp, NaturalBreaksWeightByTheCounts) {
  // Near 1e9 a square is about 1e18, more than a double holds exactly, so sums of raw squares
  // would lose the differences that decide the breaks.
  for (double offset : {0.0, 1e9}) {
    SCOPED_TRACE(offset);
    std::vector<ClassValue> pairs;
    for (std::size_t i = 0; i < calemp().size(); ++i)
      pairs.push_back({calemp().value(i) + offset, static_cast<double>(1 + (7 * i) % 5)});
    const ClassData weighted(pairs);
    ASSERT_EQ(weighted.total(), 174);
    const Classification c = classify(weighted, withMethod(ClassMethod::Jenks));
    const double uppers[] = {29.82, 110.74, 370.5, 722.85, 4111.45};
    const double counts[] = {121, 29, 16, 3, 5};
    ASSERT_EQ(c.classCount(), 5);
    for (std::size_t i = 0; i < 5; ++i) {
      // The offset is added just as it was to the data, so both sides round alike.
      EXPECT_DOUBLE_EQ(c.classes[i].upper, uppers[i] + offset) << "class " << i;
      EXPECT_EQ(c.classes[i].count, counts[i]) << "class " << i;
    }
  }
}

}  // namespace
}  // namespace tintora
