#include "editorwindows/classes_proposal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/editor_model.h"
#include "support/fakes.h"

namespace tintora {
namespace {

ClassesProposal proposalOver(std::vector<ClassValue> pairs, float first, float last) {
  ClassesProposal p;
  p.setData(ClassData(std::move(pairs)), first, last);
  return p;
}

// The typed parameters are read in the user's separator; what cannot be read is named and nothing
// is to be applied, while what can is classed.
TEST(ClassesProposal, TypedParametersAreReadOrNamed) {
  const std::vector<ClassValue> pairs = {{-4, 1}, {-1, 2}, {2, 1}, {6, 3}};
  const struct {
    const char* what;
    ClassMethod method;
    const char* width;
    bool centred;
    const char* centre;
    char separator;
    const char* message;  // the first message, "" for none
    std::vector<float> stops;
  } cases[] = {
      // Bounds -4, -1.5, 1, 3.5, 6: each value a class of its own, the stops midway between them.
      {"width in the comma form", ClassMethod::Fixed, "2,5", false, "", ',', "", {-4, -2.5f, 0.5f, 4, 6}},
      {"width not a number", ClassMethod::Fixed, "wide", false, "", '.', "The width \"wide\" is not a number.", {}},
      // Two classes of 5 on each side of 0 (bounds -5, 0, 5, 6): the first stop moves out to -5.
      {"empty centre is 0", ClassMethod::Equal, "1", true, "", '.', "", {-5, 0.5f, 4, 6}},
      {"centre not a number", ClassMethod::Equal, "1", true, "mid", '.', "The centre \"mid\" is not a number.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClassesProposal p = proposalOver(pairs, -4, 6);
    p.parameters.method = c.method;
    p.parameters.classes = 2;
    p.widthText = c.width;
    p.centred = c.centred;
    p.centreText = c.centre;
    p.decimalSeparator = c.separator;
    p.update();
    EXPECT_EQ(p.messages().empty() ? std::string() : p.messages().front(), c.message);
    EXPECT_EQ(p.canApply(), !c.stops.empty());
    EXPECT_EQ(p.stops(), c.stops);
  }
}

// The editor's 32-bit values reach the classes as the decimals they came from, each one reading
// back to its float, in the same order.
TEST(ClassesProposal, TheDataAreTheValuesFilesDecimals) {
  DataRange range;
  range.takePairs(OrderedValues{{-1e-7, 0.012, 0.3, 1397715000}, {1, 1, 1, 1}});
  const ClassData data = classDataOf(range);
  const std::vector<double> expected = {-1e-7, 0.012, 0.3, 1397715000};
  EXPECT_EQ(data.values(), expected);
  for (std::size_t i = 0; i < data.size(); ++i)
    EXPECT_EQ(static_cast<float>(data.value(i)), range.distribution()[i].value);
}

TEST(ClassesProposal, TheStopTableIsOneNoneStopPerClassInItsColour) {
  ClassesProposal p = proposalOver({{1, 1}, {2, 1}, {10, 1}, {11, 1}}, 1, 11);
  p.parameters.method = ClassMethod::Jenks;
  p.parameters.classes = 2;
  p.colourSource.scheme = "Blues";  // a 2-class set is below its smallest: the note says so
  p.update();
  ASSERT_TRUE(p.canApply());
  const LutTable table = p.stopTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].value, 6);
  EXPECT_EQ(table[0].method, kNone);
  EXPECT_EQ(table[0].color, p.colours()[0]);
  EXPECT_EQ(table[2].color, p.colours()[1]) << "the last stop keeps the last class's colour";
  EXPECT_FALSE(p.messages().empty());
}

// Every method's objects per class are the editor's objects per interval once applied, on skewed
// data of decimals that 32-bit floats do not hold exactly (many values on or near the bounds).
TEST(ClassesProposal, AppliedClassesHoldTheObjectsTheEditorCountsOnEveryMethod) {
  testing::FakeServices services;
  LutEditor editor;
  OrderedValues pairs;
  for (int i = 1; i <= 300; ++i) {
    pairs.values.push_back(std::round(1000 * std::pow(1.02, i)) / 1000);  // 1.02 .. 378.5, skewed
    pairs.counts.push_back(static_cast<double>(1 + (7 * i) % 5));
  }
  editor.InitFromOrderedArray(pairs, -1);
  for (const MethodInfo& info : classMethods()) {
    const ClassMethod method = info.method;
    SCOPED_TRACE(methodName(method));
    ClassesProposal p;
    p.setData(classDataOf(editor.range()), editor.dataMin(), editor.dataMax());
    p.parameters.method = method;
    p.widthText = "40";
    p.percentilesText = "5 25 50 75 95";
    p.breaksText = "10 50 100 200";
    p.update();
    ASSERT_TRUE(p.canApply()) << (p.messages().empty() ? "" : p.messages().front());
    editor.SetLutTable(p.stopTable());
    const std::vector<ClassInterval>& classes = p.classification().classes;
    ASSERT_EQ(editor.rowCount(), static_cast<int>(classes.size()) + 1);
    for (std::size_t i = 0; i < classes.size(); ++i)
      EXPECT_EQ(editor.intervalObjects(static_cast<int>(i)), classes[i].count) << "class " << i;
    EXPECT_EQ(editor.objectsOutside(), 0);
  }
}

}  // namespace
}  // namespace tintora
