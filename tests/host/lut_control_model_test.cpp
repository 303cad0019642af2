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
  ASSERT_EQ(control.getLUT().size(), 2u);
  EXPECT_EQ(control.getLUT()[0].value, 0);
  EXPECT_EQ(control.getLUT()[1].value, 200);
  EXPECT_EQ(control.NoDataColor(), 0);  // the swatch is set black after the default LUT

  int changes = 0;
  control.LUTChanged = [&](int32_t&, LutTable& table) {
    ++changes;
    EXPECT_EQ(table.size(), 2u);
  };
  CellTable values = pairsOf({{0.5, 3}, {2, 7}, {4.5, 1}});
  control.SetValues(values, -1, 2);
  EXPECT_TRUE(control.loaded());
  EXPECT_EQ(changes, 1);
  const LutTable stored = control.getLUT();
  EXPECT_EQ(stored[0].value, 0.5);
  EXPECT_EQ(stored[0].color, 0x000000);
  EXPECT_EQ(stored[1].value, 4.5);
  EXPECT_EQ(stored[1].color, 0xFFFFFF);
  EXPECT_EQ(control.ClutInterpolate(4.5f), 0xFFFFFF);
  EXPECT_EQ(control.ClutInterpolate(5.0f), 0);  // the no-data colour

  // An unknown mode calls no initialiser but still marks the control loaded.
  LUTCtl other;
  other.SetValues(values, -1, 3);
  EXPECT_TRUE(other.loaded());
  EXPECT_EQ(other.getLUT()[1].value, 200);
}

TEST(LutControl, StoredTableSpansAndNoDataColour) {
  testing::FakeServices env;
  LUTCtl control;
  const LutTable table = {LutEntry::stop(0, kLin, 0xFF, 10), LutEntry::stop(10, kLin, 0xFF00, 10),
                          LutEntry::stop(10, kLin, 0xFF0000, 20)};
  control.editor().setNoDataColor(0x00ABCDEF);
  control.ReceiveLutTable(table);
  EXPECT_EQ(control.stopSpans(), (std::vector<float>{0, 10, 1, 0}));
  EXPECT_EQ(control.ClutInterpolate(-1), 0x00ABCDEF);

  // The swatch is followed at once; evaluation keeps the colour stored with the table.
  control.editor().setNoDataColor(0x00111111);
  EXPECT_EQ(control.NoDataColor(), 0x00111111);
  EXPECT_EQ(control.ClutInterpolate(-1), 0x00ABCDEF);

  LutTable copy = control.getLUT();
  copy[0].color = 1;
  EXPECT_EQ(control.getLUT()[0].color, 0xFF);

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
