#include "editor/ramp_edits.h"

#include <gtest/gtest.h>

#include "lut/color_eval.h"
#include "support/editor_fixture.h"

namespace tintora {
namespace {

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;

// The editor of a LUT control with data of the given values and counts; black to white by default.
struct RampEditsFixture : testing::EditorFixture {
  void data(const std::vector<std::pair<double, double>>& pairs) {
    CellTable table(1, static_cast<int>(pairs.size()), 1, 2);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      table.at(static_cast<int>(i) + 1, 1) = Cell(pairs[i].first);
      table.at(static_cast<int>(i) + 1, 2) = Cell(pairs[i].second);
    }
    control.SetValues(table, -1, 2);
    editor.showModal();  // the undo history starts here
    received = 0;
  }
  int32_t colourAt(float value) const {
    const LutTable& t = editor.lutTable();
    return LutEvaluator(t, computeStopSpans(t), -1).colorAt(value);
  }
};

int grey(const int32_t colour) {
  return ColorRed(colour);
}

// World-population-like data: the log scale gives each decade a like share of the ramp, as one undo
// step that the owner hears of; undo brings back the two stops.
TEST_F(RampEditsFixture, ALogScaleIsOneUndoStep) {
  data({{140, 1}, {1.4e4, 3}, {1.4e6, 2}, {1.4e9, 1}});
  scaleEditorRamp(editor, editor, {ScaleKind::Log10, 0, {}});
  EXPECT_EQ(received, 1);
  EXPECT_NEAR(grey(colourAt(1.4e4f)), 255.0 * 2 / 7, 1.5);
  EXPECT_NEAR(grey(colourAt(1.4e6f)), 255.0 * 4 / 7, 1.5);
  EXPECT_GT(editor.rowCount(), 2);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_FALSE(editor.canUndo());
}

// Data reaching 0: the log scale is refused with the reason, and nothing changes; starting at the
// smallest value above 0 keeps the ramp's first colour below it.
TEST_F(RampEditsFixture, LogOnDataReachingZero) {
  data({{0, 4}, {10, 1}, {1000, 1}});
  try {
    scaleEditorRamp(editor, editor, {ScaleKind::Log10, 0, {}});
    ADD_FAILURE() << "accepted";
  } catch (const TransformError& error) {
    EXPECT_EQ(error.reason(), TransformError::Reason::NotPositive);
  }
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_FALSE(editor.canUndo());
  ASSERT_EQ(smallestPositiveValue(editor), 10.0f);
  scaleEditorRampFromSmallestPositive(editor, editor);
  EXPECT_EQ(colourAt(0), kBlack);
  EXPECT_EQ(colourAt(5), kBlack);
  EXPECT_NEAR(grey(colourAt(100)), 128, 1.5);
  EXPECT_EQ(colourAt(1000), kWhite);
}

// Equalising to the data: the objects' cumulative share, counts as weights, places the colours.
TEST_F(RampEditsFixture, EqualisingWeighsTheValuesByTheirCounts) {
  data({{1, 1}, {2, 2}, {3, 1}, {10, 6}});  // shares 0, 0.3, 0.4, 1
  scaleEditorRamp(editor, editor, {ScaleKind::Equalise, 0, {}});
  EXPECT_NEAR(grey(colourAt(2)), 0.3 * 255, 1);
  EXPECT_NEAR(grey(colourAt(3)), 0.4 * 255, 1);
}

TEST_F(RampEditsFixture, BlendReverseAndEvenLightnessAreEditsToo) {
  data({{0, 1}, {100, 1}});
  blendEditorRamp(editor, editor, ColourSpace::Lab, 0, 0);
  EXPECT_NEAR(grey(colourAt(50)), 119, 1);
  reverseEditorRamp(editor, editor);
  EXPECT_EQ(colourAt(0), kWhite);
  EXPECT_EQ(colourAt(100), kBlack);
  evenEditorLightness(editor, editor);
  EXPECT_NEAR(cieLightness(colourAt(25)), 75, 1);
  EXPECT_EQ(received, 3);
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(editor.undo());
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(grey(colourAt(50)), 128);
}

}  // namespace
}  // namespace tintora
