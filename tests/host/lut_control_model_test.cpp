#include "host/lut_control_model.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace tintora {

namespace {
CellTable pairsOf(std::initializer_list<std::pair<double, double>> rows) {
  CellTable table(1, static_cast<int>(rows.size()), 1, 2);
  int i = 1;
  for (const auto& [value, count] : rows) {
    table.at(i, 1) = Cell(value);
    table.at(i, 2) = Cell(count);
    ++i;
  }
  return table;
}
}  // namespace

TEST(LutControl, CreationBuildsTheDefaultLutAndSetValuesFitsTheData) {
  testing::FakeServices env;
  LUTCtl control;
  EXPECT_FALSE(control.loaded());
  EXPECT_EQ(control.evaluator().colorAt(0), 0x000000);  // the default LUT: black at 0 to white at 200
  EXPECT_EQ(control.evaluator().colorAt(200), 0xFFFFFF);
  EXPECT_EQ(control.NoDataColor(), 0);  // the swatch is set black after the default LUT

  int changes = 0;
  LutTable stored;
  control.LUTChanged = [&](int32_t&, LutTable& table) {
    ++changes;
    stored = table;
  };
  CellTable values = pairsOf({{0.5, 3}, {2, 7}, {4.5, 1}});
  control.SetValues(values, -1, 2);
  EXPECT_TRUE(control.loaded());
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].value, 0.5);
  EXPECT_EQ(stored[0].color, 0x000000);
  EXPECT_EQ(stored[1].value, 4.5);
  EXPECT_EQ(stored[1].color, 0xFFFFFF);
  EXPECT_EQ(control.evaluator().colorAt(4.5f), 0xFFFFFF);
  EXPECT_EQ(control.evaluator().colorAt(5.0f), 0);  // the no-data colour

  // An unknown mode calls no initialiser but still marks the control loaded.
  LUTCtl other;
  other.SetValues(values, -1, 3);
  EXPECT_TRUE(other.loaded());
  EXPECT_EQ(other.evaluator().colorAt(200), 0xFFFFFF) << "still the default LUT";
}

TEST(LutControl, StoredTableSpansAndNoDataColour) {
  testing::FakeServices env;
  LUTCtl control;
  const LutTable table = {LutEntry::stop(0, kLin, 0xFF, 10), LutEntry::stop(10, kLin, 0xFF00, 10),
                          LutEntry::stop(10, kLin, 0xFF0000, 20)};
  control.editor().setNoDataColor(0x00ABCDEF);
  control.ReceiveLutTable(table);
  EXPECT_EQ(control.evaluator().colorAt(-1), 0x00ABCDEF);
  EXPECT_EQ(control.evaluator().colorAt(10), 0xFF0000) << "the shared value takes the last stop's colour";

  // The swatch is followed at once; evaluation keeps the colour stored with the table.
  control.editor().setNoDataColor(0x00111111);
  EXPECT_EQ(control.NoDataColor(), 0x00111111);
  EXPECT_EQ(control.evaluator().colorAt(-1), 0x00ABCDEF);

  int32_t definedColor = 0;
  std::size_t definedSize = 0;
  control.LUTDefined = [&](int32_t& color, LutTable& t) {
    definedColor = color;
    definedSize = t.size();
  };
  bool flag = true;
  control.OK_Clicked(flag);
  EXPECT_EQ(definedColor, 0x00ABCDEF);
  EXPECT_EQ(definedSize, 3u);
}

}  // namespace tintora
