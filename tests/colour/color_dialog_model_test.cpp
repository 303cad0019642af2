/*
 * Drives ColorDialogModel without a window: a test shows a colour, calls the method a widget event
 * would call, and reads back texts, bar positions and colours. Fakes supply the screen, the mouse
 * capture and the system dialog, so samples and answers are set up beforehand and ticks are called
 * by hand. Boxes, bars and labels follow one current colour, except that an edited hue box keeps
 * its typed text and the labels stand still during 5 by 5 sampling.
 */
#include "colour/color_dialog_model.h"

#include <gtest/gtest.h>

#include "colour/hsl.h"
#include "lut/color_eval.h"
#include "support/colour_fakes.h"
#include "support/fakes.h"

namespace tintora {

namespace {

using Box = ColorDialogModel::Box;

int32_t grey(int v) {
  return composeColor(v, v, v);
}

// The base class is built before the members and destroyed after them, so the fakes are there for
// the model's whole life.
struct DialogFixture : ::testing::Test, testing::ColourFakes {
  testing::FakeServices services;
  ColorDialogModel model;
  int changes = 0;

  DialogFixture() : ColourFakes(40, 30, composeColor(10, 20, 30)) {
    model.changed = [this] { ++changes; };
  }
  // Both calls together report one change, which the activation test counts.
  void show(int32_t color) {
    model.setCurrentColor(color);
    model.activated();
  }
  // Joins the texts in box order, R G B H S L, with a space between; the substr checks below count
  // on that order.
  std::string texts() const {
    std::string all;
    for (int b = 0; b < ColorDialogModel::kBoxCount; ++b) all += (b ? " " : "") + model.boxText(Box(b));
    return all;
  }
};

}  // namespace

TEST(ColorDialogBoxValue, TheNumberAtTheStartHeldInRange) {
  // 12.5 gives 12 but 12.7 gives 13, so rounding half up would fail here. Reading stops where the
  // number can no longer go on, as in "1 2" and "12abc", and &H, 0x and # each lead in hexadecimal
  // digits: #80 is 128.
  const struct {
    const char* text;
    int max;
    int value;
  } cases[] = {
      {"", 255, 0},       {"007", 255, 7},     {"300", 255, 255}, {"-5", 255, 0},     {"12.7", 255, 13},
      {"12.5", 255, 12},  {"  42 ", 255, 42},  {"1 2", 255, 1},   {"12abc", 255, 12}, {"abc", 255, 0},
      {"&HFF", 255, 255}, {"0x1f", 255, 31},   {"#80", 255, 128}, {"1e3", 255, 255},  {"1e999", 255, 255},
      {"240", 239, 239},  {"239.6", 239, 239}, {"241", 240, 240}, {"+9", 240, 9},     {"-0.4", 240, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorDialogModel::boxValue(c.text, c.max, '.'), c.value);
  }
  EXPECT_EQ(ColorDialogModel::boxValue("12,7", 255, ','), 13);
  // Ten thousand nines are far beyond the range of a double and still have to end at the maximum.
  EXPECT_EQ(ColorDialogModel::boxValue(std::string(10000, '9'), 255, '.'), 255);
}

TEST_F(DialogFixture, ActivationShowsTheCallersColourEverywhere) {
  show(composeColor(128, 64, 32));
  EXPECT_EQ(texts(), "128 64 32 13 144 76");
  // A bar's position is the box's maximum less its value, so the top of the bar is the maximum:
  // red 255 - 128 = 127, hue 239 - 13 = 226, saturation 240 - 144 = 96.
  const int bars[] = {127, 191, 223, 226, 96, 164};
  for (int b = 0; b < ColorDialogModel::kBoxCount; ++b) EXPECT_EQ(model.barPosition(Box(b)), bars[b]) << b;
  EXPECT_EQ(model.boxBackground(Box::R), composeColor(128, 0, 0));
  EXPECT_EQ(model.boxBackground(Box::G), composeColor(0, 64, 0));
  EXPECT_EQ(model.boxBackground(Box::B), composeColor(0, 0, 32));
  EXPECT_EQ(changes, 1);
}

TEST_F(DialogFixture, BrightnessLabelsAroundGrey192) {
  show(grey(192));
  // A step of 5 is about 5 per cent of the full range, not of the colour: 192 becomes 205, which
  // is 13 more, where 5 per cent of 192 would add under 10. Indices 0 to 3 darken and 4 to 7
  // lighten.
  const int greys[] = {141, 154, 167, 180, 205, 218, 231, 243};
  for (int i = 0; i < ColorDialogModel::kLabelCount; ++i) {
    SCOPED_TRACE(ColorDialogModel::labelCaption(i));
    EXPECT_EQ(model.labelColor(i), grey(greys[i]));
    EXPECT_EQ(model.labelTextColor(i), 0);  // all above luminance 120: black text
  }
  model.labelClicked(5);  // "+10"
  EXPECT_EQ(model.currentColor(), grey(218));
  EXPECT_EQ(model.labelColor(4), grey(232));  // the steps now go around 218
}

TEST_F(DialogFixture, GreenBoxTextTurnsBlackAbove172) {
  show(composeColor(0, 172, 0));
  EXPECT_EQ(model.boxTextColor(Box::G), 0xFFFFFF);
  model.boxEdited(Box::G, "173");
  EXPECT_EQ(model.boxTextColor(Box::G), 0);
}

TEST_F(DialogFixture, TypingAHueKeepsTheTypedTextAndConvertsTheRest) {
  show(composeColor(128, 64, 32));  // 13 144 76
  model.boxEdited(Box::H, "80");
  const int32_t expected = modHSL::HslToRgb({80, 144, 76});
  EXPECT_EQ(model.currentColor(), expected);
  EXPECT_EQ(model.boxText(Box::H), "80");
  EXPECT_EQ(model.boxText(Box::R), std::to_string(ColorRed(expected)));
  // RGB holds whole numbers, so converting back need not give 144 and 76 again; these two boxes
  // show the figures converted back.
  const modHSL::HslColor back = modHSL::RgbToHsl(expected);
  EXPECT_EQ(model.boxText(Box::S), std::to_string(back.saturation));
  EXPECT_EQ(model.boxText(Box::L), std::to_string(back.luminance));
  EXPECT_EQ(model.barPosition(Box::H), 159);
}

TEST_F(DialogFixture, BarToTheTopSetsTheMaximumAndAsksForSelection) {
  show(grey(192));
  model.barMoved(Box::R, 0);
  EXPECT_EQ(model.boxText(Box::R), "255");
  EXPECT_EQ(model.currentColor(), composeColor(255, 192, 192));
  EXPECT_TRUE(model.takeSelectRequest(Box::R));
  // Asking for the request clears it, so one move to the top leads to one selection.
  EXPECT_FALSE(model.takeSelectRequest(Box::R));
  model.barMoved(Box::L, 0);
  EXPECT_EQ(model.boxText(Box::L), "240");
  EXPECT_EQ(model.currentColor(), grey(255));
  model.barMoved(Box::B, 999);  // beyond the bar: held at its end
  EXPECT_EQ(model.boxText(Box::B), "0");
}

TEST_F(DialogFixture, PaletteClickTakesThePaletteColour) {
  show(grey(192));
  model.paletteClicked(0, 37);  // the middle row holds the pure hues, red at the left
  EXPECT_EQ(model.currentColor(), modHSL::HslToRgb({0, 240, 120}));
  model.paletteClicked(60, 73);  // the bottom row is black
  EXPECT_EQ(model.currentColor(), 0);
  model.paletteClicked(142, 10);  // the frame
  EXPECT_EQ(model.currentColor(), grey(132));
}

TEST_F(DialogFixture, SystemDialogStartsBlackThenFromItsLastAnswer) {
  show(grey(192));
  systemDialog.answer = composeColor(1, 2, 3);
  // The first dialog starts from 0 although grey 192 is the current colour. The model's address
  // serves as an owner token that is compared and nothing more.
  model.systemDialogClicked(&model);
  ASSERT_EQ(systemDialog.calls.size(), 1u);
  EXPECT_EQ(systemDialog.calls[0].initial, 0);
  EXPECT_EQ(systemDialog.calls[0].owner, &model);
  EXPECT_TRUE(systemDialog.calls[0].centreOnOwner);
  EXPECT_EQ(model.currentColor(), composeColor(1, 2, 3));
  EXPECT_EQ(texts().substr(0, 5), "1 2 3");

  systemDialog.confirm = false;
  model.systemDialogClicked(&model);
  EXPECT_EQ(systemDialog.calls[1].initial, composeColor(1, 2, 3));
  EXPECT_EQ(model.currentColor(), composeColor(1, 2, 3));  // a cancel leaves the colour

  // confirm is still false, so this call cancels too; its starting colour shows what the earlier
  // cancel left behind.
  model.systemDialogClicked(&model);
  EXPECT_EQ(systemDialog.calls[2].initial, 0);  // after a cancel: black again
}

TEST_F(DialogFixture, OkGivesTheColourEvenWhenUnchangedAndOnlyForThatShowing) {
  show(grey(192));
  EXPECT_EQ(model.choice(), std::nullopt) << "nothing is chosen before OK";
  model.okClicked();
  EXPECT_EQ(model.choice(), grey(192));

  show(grey(50));
  model.paletteClicked(0, 37);
  EXPECT_EQ(model.choice(), std::nullopt) << "a new showing forgets the last choice";
  model.okClicked();
  EXPECT_EQ(model.choice(), modHSL::HslToRgb({0, 240, 120}));
}

TEST_F(DialogFixture, PickModeFollowsThePointerUntilAPress) {
  // The capture surface is compared by address alone, so any object will do.
  int marker = 0;
  model.setCaptureSurface(&marker);
  show(grey(192));
  model.colorBoxPressed();  // nothing runs: nothing happens
  EXPECT_EQ(capture.releases, 0);

  model.startPick();
  EXPECT_EQ(capture.captured, &marker);
  EXPECT_EQ(model.sampling().pickInterval(), 50);
  screen.pointer = {3, 3};
  screen.set(3, 3, composeColor(200, 100, 50));
  model.pickTick();
  EXPECT_EQ(model.currentColor(), composeColor(200, 100, 50));
  EXPECT_EQ(texts().substr(0, 10), "200 100 50");

  model.colorBoxPressed();
  EXPECT_EQ(capture.releases, 1);
  EXPECT_FALSE(model.sampling().sampling());
  EXPECT_EQ(model.currentColor(), composeColor(200, 100, 50));  // the click takes no colour
}

TEST_F(DialogFixture, FiveByFiveFreezesTheLabelsUntilItEnds) {
  show(grey(192));
  const int32_t before = model.labelColor(0);
  model.start5by5();
  EXPECT_TRUE(model.sampling().panelVisible());
  screen.pointer = {20, 15};
  // The pixels around the pointer share one colour, so their mean is that colour.
  model.areaTick();
  EXPECT_EQ(model.currentColor(), composeColor(10, 20, 30));
  EXPECT_EQ(model.labelColor(0), before);
  model.colorBoxPressed();
  EXPECT_FALSE(model.sampling().panelVisible());
  EXPECT_EQ(model.labelColor(0), modHSL::Darken(composeColor(10, 20, 30), 0.2f));
}

TEST_F(DialogFixture, UnreadableScreenLeavesTheColour) {
  show(grey(192));
  screen.readable = false;
  model.startPick();
  model.start5by5();
  screen.pointer = {5, 5};
  model.pickTick();
  model.areaTick();
  EXPECT_EQ(model.currentColor(), grey(192));
}

TEST(ColorDialogCustomColors, StartAt254AndAreKeptForTheRun) {
  testing::FakeSystemDialog systemDialog;
  ScopedService<SystemColorDialog> scope(systemDialog);
  // The custom colours outlive each dialog, so this check has to run before anything defines one.
  // The cast is needed because int32_t holds these bytes as a negative number.
  for (int32_t c : modColorDialog::customColors()) EXPECT_EQ(uint32_t(c), 0xFEFEFEFEu);
  // The fake puts this colour into the first slot during its call; the second call must be shown
  // it although defineCustom has been reset by then.
  systemDialog.defineCustom = composeColor(9, 8, 7);
  systemDialog.answer = 5;
  const auto chosen = modColorDialog::ShowColorDialog(nullptr, false, 77);
  EXPECT_FALSE(chosen.cancelled);
  EXPECT_EQ(chosen.chosenColor, 5);
  EXPECT_EQ(systemDialog.calls[0].initial, 77);
  EXPECT_FALSE(systemDialog.calls[0].centreOnOwner);
  EXPECT_EQ(uint32_t(systemDialog.calls[0].customShown[15]), 0xFEFEFEFEu);

  systemDialog.defineCustom.reset();
  systemDialog.confirm = false;
  const auto cancelled = modColorDialog::ShowColorDialog(nullptr, true, 77);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.chosenColor, 0);  // never the initial colour
  EXPECT_EQ(systemDialog.calls[1].customShown[0], composeColor(9, 8, 7));
}

}  // namespace tintora
