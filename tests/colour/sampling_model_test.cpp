#include "colour/sampling_model.h"

#include <gtest/gtest.h>

#include "lut/color_eval.h"
#include "support/colour_fakes.h"
#include "util/numbers.h"

namespace tintora {

using testing::FakeScreen;

namespace {

// A 20 x 10 screen whose pixel (x, y) has red 10 x, green 10 y and blue 7.
FakeScreen gradientScreen() {
  FakeScreen screen(20, 10);
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) screen.set(x, y, composeColor(10 * x, 10 * y, 7));
  return screen;
}

}  // namespace

TEST(SamplingModel, ButtonsStartOneTimerAndTheEndStopsBoth) {
  SamplingModel model;
  EXPECT_FALSE(model.sampling());
  model.startPick();
  EXPECT_EQ(model.pickInterval(), 50);
  EXPECT_EQ(model.areaInterval(), 0);
  EXPECT_FALSE(model.panelVisible());
  model.startArea();
  EXPECT_EQ(model.areaInterval(), 100);
  EXPECT_TRUE(model.panelVisible());
  model.end();
  EXPECT_EQ(model.pickInterval(), 0);
  EXPECT_EQ(model.areaInterval(), 0);
  EXPECT_FALSE(model.panelVisible());
}

TEST(SamplingModel, PickFollowsThePointerAndIgnoresAPointerAtRest) {
  FakeScreen screen = gradientScreen();
  SamplingModel model;
  // The stored position starts at (0, 0): a pointer resting there gives no first sample.
  EXPECT_EQ(model.pickTick(screen), std::nullopt);
  EXPECT_EQ(screen.pixelReads, 0);

  screen.pointer = {3, 4};
  EXPECT_EQ(model.pickTick(screen), composeColor(30, 40, 7));
  EXPECT_EQ(model.pickTick(screen), std::nullopt);  // at rest: one cursor query, no read
  EXPECT_EQ(screen.pixelReads, 1);
  EXPECT_EQ(screen.cursorQueries, 3);

  screen.pointer = {0, 0};
  EXPECT_EQ(model.pickTick(screen), composeColor(0, 0, 7));
  EXPECT_EQ(model.pickTick(screen), std::nullopt) << "(0, 0) is the position kept now";
}

TEST(SamplingModel, PickOnAnUnreadableScreenLeavesTheColour) {
  FakeScreen screen = gradientScreen();
  SamplingModel model;
  screen.pointer = {5, 5};
  screen.readable = false;
  EXPECT_EQ(model.pickTick(screen), std::nullopt);
}

TEST(SamplingModel, AreaCentreCellIsThePixelUnderThePointer) {
  FakeScreen screen = gradientScreen();
  SamplingModel model;
  screen.pointer = {7, 5};
  const auto color = model.areaTick(screen);
  ASSERT_TRUE(color);
  EXPECT_EQ(model.cellColor(SamplingModel::kCentreCell), screen.at(7, 5));
  for (int i = 0; i < SamplingModel::kCellCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model.cellColor(i), screen.at(7 + i % 5 - 2, 5 + i / 5 - 2));
  }
  // The area is symmetric around the pointer, so its linear gradient averages to the centre.
  EXPECT_EQ(*color, screen.at(7, 5));
}

TEST(SamplingModel, AreaOfIdenticalPixelsGivesThatColour) {
  FakeScreen screen(10, 10, composeColor(201, 13, 77));
  SamplingModel model;
  screen.pointer = {5, 5};
  EXPECT_EQ(model.areaTick(screen), composeColor(201, 13, 77));
}

TEST(SamplingModel, AreaCellsBeyondTheScreenEdgesTurnBlack) {
  const int32_t white = composeColor(255, 255, 255);
  const struct {
    ScreenPoint pointer;
    int outsideCells;
  } cases[] = {
      {{0, 5}, 10},  // two columns left of the screen
      {{1, 5}, 5},   // one column
      {{5, 0}, 10},  // two rows above
      {{9, 5}, 10},  // x = 10 and 11 are at and beyond the width
      {{5, 8}, 5},   // y = 10 is at the height
      {{0, 0}, 16},  // a corner: 5 x 5 less the 3 x 3 inside; (0, 0) once the pointer has moved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pointer.x << "," << c.pointer.y);
    FakeScreen screen(10, 10, white);
    SamplingModel model;
    if (c.pointer == ScreenPoint{0, 0}) {
      screen.pointer = {4, 4};
      model.areaTick(screen);
    }
    screen.pointer = c.pointer;
    const auto color = model.areaTick(screen);
    ASSERT_TRUE(color);
    int black = 0;
    for (int i = 0; i < SamplingModel::kCellCount; ++i) black += model.cellColor(i) == 0;
    EXPECT_EQ(black, c.outsideCells);
    const int inside = 25 - c.outsideCells;
    const int channel = int(roundHalfEven(255.0 * inside / 25));
    EXPECT_EQ(*color, composeColor(channel, channel, channel));
  }
}

TEST(SamplingModel, AreaAverageRoundsEachChannel) {
  // One red pixel of 255 among 24 black ones: 255 / 25 = 10.2 gives red 10.
  FakeScreen screen(10, 10, 0);
  screen.set(6, 6, composeColor(255, 0, 124));
  SamplingModel model;
  screen.pointer = {5, 5};
  EXPECT_EQ(model.areaTick(screen), composeColor(10, 0, 5));  // 124 / 25 = 4.96
}

TEST(SamplingModel, AreaRestingPointerAndScreenMeasuredOnce) {
  FakeScreen screen = gradientScreen();
  SamplingModel model;
  screen.pointer = {6, 6};
  EXPECT_TRUE(model.areaTick(screen));
  const int reads = screen.pixelReads;
  EXPECT_EQ(model.areaTick(screen), std::nullopt);
  EXPECT_EQ(model.areaTick(screen), std::nullopt);
  EXPECT_EQ(screen.pixelReads, reads);
  EXPECT_EQ(screen.sizeQueries, 1);
  EXPECT_EQ(model.screenSize().width, 20);
  EXPECT_EQ(model.screenSize().height, 10);
}

TEST(SamplingModel, AreaOnAnUnreadableScreenChangesNothing) {
  FakeScreen screen(10, 10, composeColor(9, 9, 9));
  SamplingModel model;
  screen.pointer = {5, 5};
  ASSERT_TRUE(model.areaTick(screen));

  screen.pointer = {1, 1};
  screen.readable = false;
  EXPECT_EQ(model.areaTick(screen), std::nullopt);
  // The cells still show the last area: nothing went black.
  EXPECT_EQ(model.cellColor(0), composeColor(9, 9, 9));

  SamplingModel unmeasured;
  FakeScreen sizeless(10, 10, composeColor(9, 9, 9));
  sizeless.sizeKnown = false;
  sizeless.pointer = {5, 5};
  EXPECT_EQ(unmeasured.areaTick(sizeless), std::nullopt);
}

}  // namespace tintora
