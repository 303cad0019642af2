/*
 * Checks the colour swatch and the table row built around a value, a colour and a method, without
 * any window. The colour chooser is replaced by a fake that answers with a preset choice and logs
 * each opening. Edits go in through the setters or the event handlers a user's action would reach,
 * and the tests compare the events raised with the state read back afterwards.
 */
#include <gtest/gtest.h>

#include "controls/color_table_row_model.h"
#include "support/colour_dialog_fakes.h"
#include "support/fakes.h"

namespace tintora {
namespace {

using testing::FakeServices;
using testing::ScopedColourDialogs;

TEST(ColorPicker, EveryWriteRaisesColorSet) {
  ColorPicker swatch;
  EXPECT_EQ(swatch.color(), 0x00C0FFC0);
  std::vector<int32_t> reported;
  swatch.colorSet = [&](int32_t& c) { reported.push_back(c); };
  swatch.setColor(0x123456);
  // The same colour again still counts as a write: the event is not filtered by comparing old and
  // new.
  swatch.setColor(0x123456);
  EXPECT_EQ(reported, (std::vector<int32_t>{0x123456, 0x123456}));
  EXPECT_EQ(swatch.color(), 0x123456);
}

TEST(ColorPicker, ClickCreatesItsDialogOnceAndTakesTheChoice) {
  ScopedColourDialogs fake;
  ColorPicker swatch;
  swatch.setColor(0x00AA00);
  fake.dialogs.choice = 0x0000FF;
  swatch.UserControl_Click();
  EXPECT_EQ(swatch.color(), 0x0000FF);
  fake.dialogs.choose = false;  // cancelled: the colour stays
  swatch.UserControl_Click();
  EXPECT_EQ(swatch.color(), 0x0000FF);
  EXPECT_EQ(fake.dialogs.created, 1);
  ASSERT_EQ(fake.dialogs.openings.size(), 2u);
  EXPECT_EQ(fake.dialogs.openings[0].startColor, 0x00AA00);
  EXPECT_EQ(fake.dialogs.openings[1].startColor, 0x0000FF);
}

struct RowFixture : ::testing::Test {
  FakeServices services;
  ColorTableRow row;
  std::vector<float> offsets;
  void SetUp() override {
    row.offsetChanged = [this](float& v) { offsets.push_back(v); };
  }
  // Types as a user does: the text alone changes nothing yet, the value is taken when the box
  // loses focus. Returns what the box shows then.
  std::string type(const std::string& text) {
    row.setValueText(text);
    row.txtValue_LostFocus();
    return row.valueText();
  }
};

TEST_F(RowFixture, TypedValueIsKeptInsideItsLimits) {
  // The limits themselves are excluded by a step of one: 150 and 100 both become 100 - 1 = 99, and
  // 0 becomes 0 + 1 = 1. With limits 0 and 0.5 that step would give 1, above the upper limit,
  // hence 0.5.
  const struct {
    float low, high;
    const char* typed;
    const char* shown;
    float value;
  } cases[] = {
      {0, 100, "150", "99", 99},       {0, 100, "-5", "1", 1}, {0, 100, "50", "50", 50}, {0, 100, "100", "99", 99},
      {0, 100, "0", "1", 1},           {0, 1, "5", "1", 1},  // first 0 then 1: the upper test runs first
      {0, 0.5f, "5", "0.5", 0.5f},                           // unit steps would leave the limits: held at the upper one
      {10, 20, "12.5", "12.5", 12.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    row.setMin(c.low);
    row.setMax(c.high);
    // Only events from the typing below may count, as the last check expects exactly one, carrying
    // the corrected value.
    offsets.clear();
    EXPECT_EQ(type(c.typed), c.shown);
    EXPECT_EQ(row.GetValue(), c.value);
    EXPECT_EQ(offsets, std::vector<float>{c.value});
  }
}

TEST_F(RowFixture, TextThatIsNotANumberStaysAndRaisesNothing) {
  row.setMin(0);
  row.setMax(100);
  // Setting the value from code raises no offsetChanged, unlike the colour and method setters; the
  // empty list below covers this call as well as the rejected text.
  row.SetValue(42);
  EXPECT_EQ(type("abc"), "abc");
  EXPECT_EQ(row.GetValue(), 42);
  EXPECT_TRUE(offsets.empty());
  row.SetValue(7);  // a value from code replaces what was typed
  EXPECT_EQ(row.valueText(), "7");
}

TEST_F(RowFixture, ValueTextFollowsTheDecimalSeparator) {
  services.separator.decimal = ',';
  row.setMin(0);
  row.setMax(10);
  row.SetValue(2.5f);
  EXPECT_EQ(row.valueText(), "2,5");
  EXPECT_EQ(type("3,25"), "3,25");
  EXPECT_EQ(row.GetValue(), 3.25f);
}

TEST_F(RowFixture, SettersFromCodeRaiseTheirEvents) {
  ScopedColourDialogs fake;
  std::vector<int32_t> colors;
  std::vector<int> methods;
  row.colorChanged = [&](int32_t& c) { colors.push_back(c); };
  row.methodChanged = [&](uint8_t& m) { methods.push_back(m); };
  EXPECT_EQ(row.GetMode(), kLin);  // a fresh row shows "Lin"
  row.setColor(0x112233);
  row.SetMode(kExp);
  // A pick in the method list and SetMode must both raise methodChanged, once each.
  row.cmbMethod_Click(kNone);
  EXPECT_EQ(colors, std::vector<int32_t>{0x112233});
  EXPECT_EQ(methods, (std::vector<int>{kExp, kNone}));
  EXPECT_EQ(row.GetMode(), kNone);
  fake.dialogs.choice = 0x00FF00;
  row.pickColor();
  EXPECT_EQ(row.GetColor(), 0x00FF00);
  EXPECT_EQ(colors.back(), 0x00FF00);
  row.SetLock(true);
  EXPECT_FALSE(row.valueBoxEnabled());
  row.SetLock(false);
  EXPECT_TRUE(row.valueBoxEnabled());
}

}  // namespace
}  // namespace tintora
