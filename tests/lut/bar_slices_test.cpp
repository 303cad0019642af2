#include "lut/bar_slices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "lut/color_eval.h"

namespace tintora {
namespace {

constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

LutTable tableOf(std::initializer_list<LutEntry> entries) {
  return LutTable(entries);
}

// The one difference in arithmetic: the rows form t = j x k in 32-bit floats, the editor holds it in
// double. Both paint the same steps; where the last bit of the shaped t differs, a channel is one off.
TEST(BarSlices, TheTwoBarsDifferOnlyInTheLastBitOfTheFraction) {
  const int32_t from = 0x36410A, to = 0xEA8C5E;
  const LutTable table = tableOf({LutEntry::stop(0, kLin, from, 90), LutEntry::stop(90, kLin, to, 90)});
  const auto row = sliceColorBar(table, 0, 100, kRowBar);
  const auto editor = sliceColorBar(table, 0, 100, kEditorBar);
  ASSERT_EQ(row.size(), 231u);  // 90 / (100 / 256) = 230.4 steps, and step 0
  ASSERT_EQ(editor.size(), row.size());
  const double u = 100.0 / 256, k = u / 90;
  for (std::size_t j = 0; j < row.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(row[j].left, editor[j].left);
    EXPECT_EQ(row[j].right, editor[j].right);
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(((row[j].color >> shift) & 255) - ((editor[j].color >> shift) & 255)), 1);
  }
  EXPECT_EQ(row[48].color, BlendColor(from, to, 48.0f * static_cast<float>(k)));
  EXPECT_EQ(editor[48].color, BlendColor(from, to, static_cast<float>(48 * k)));
  EXPECT_EQ(row[48].color, 0x5C511C);
  EXPECT_EQ(editor[48].color, 0x5B511B);
}

TEST(BarSlices, ExtendedLogSquaresTheProductOfStepAndFraction) {
  const LutTable table = tableOf({LutEntry::stop(0, kLog, 0, 70), LutEntry::stop(70, kLin, 0xFFFFFF, 70)});
  const auto editor = sliceColorBar(table, 0, 100, kEditorBar);
  const double f = (100.0 / 256) / 70;
  for (int j : {0, 1, 37, 100, 179}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(editor[static_cast<std::size_t>(j)].color, BlendColor(0, 0xFFFFFF, static_cast<float>(j * f * f * j)));
  }
}

// A segment far wider than the range: the rows paint only the steps that touch the bar, the editor,
// whose graph has margins, every step up to its 16-bit count.
TEST(BarSlices, WideSegmentsWithinTheRangeAndBeyondIt) {
  const LutTable table = tableOf({LutEntry::stop(-1e6, kLin, kRed, 1e6), LutEntry::stop(1e6, kLin, kBlue, 1e6)});
  const auto row = sliceColorBar(table, 0, 100, kRowBar);
  ASSERT_FALSE(row.empty());
  EXPECT_LE(row.size(), 259u);
  EXPECT_LE(row.front().left, 0.0);
  EXPECT_GT(row.front().right, -1.0);  // the first slice touches the bar, give or take a step
  EXPECT_GE(row.back().right, 100.0);
  EXPECT_LT(row.back().left, 101.0);

  const auto editor = sliceColorBar(table, 0, 100, kEditorBar);
  ASSERT_EQ(editor.size(), 32768u);
  EXPECT_EQ(editor.front().left, -1e6);
  EXPECT_EQ(editor.front().color, kRed);
}

TEST(BarSlices, DegenerateSegmentsAndRanges) {
  const LutTable sharedNone = tableOf({LutEntry::stop(0, kNone, kRed, 0), LutEntry::stop(0, kNone, kGreen, 100),
                                       LutEntry::stop(100, kLin, kBlue, 100)});
  EXPECT_EQ(sliceColorBar(sharedNone, 0, 100, kRowBar), (std::vector<BarSlice>{{0, 100, kGreen}}));
  EXPECT_EQ(sliceColorBar(sharedNone, 0, 100, kEditorBar), (std::vector<BarSlice>{{0, 0, kRed}, {0, 100, kGreen}}));

  // A range of no width: the rows show the last stop's colour, the editor its flat segments only.
  const LutTable ramp = tableOf({LutEntry::stop(0, kLin, kRed, 50), LutEntry::stop(50, kNone, kGreen, 100),
                                 LutEntry::stop(100, kLin, kBlue, 100)});
  EXPECT_EQ(sliceColorBar(ramp, 5, 5, kRowBar), (std::vector<BarSlice>{{5, 5, kBlue}}));
  EXPECT_EQ(sliceColorBar(ramp, 5, 5, kEditorBar), (std::vector<BarSlice>{{50, 100, kGreen}}));

  // Items that do not convert and unknown codes leave their segment blank in both bars.
  LutTable broken = ramp;
  broken[0].color = 1e20;
  broken[1].method = 9;
  for (const BarSlicing& how : {kRowBar, kEditorBar}) {
    EXPECT_TRUE(sliceColorBar(broken, 0, 100, how).empty());
    EXPECT_TRUE(sliceColorBar({}, 0, 100, how).empty());
  }
}

// Reslicing the segments beside an edit gives what slicing the whole table gives: random edits of one
// entry of random tables (narrow and wide segments, every method, stops that meet, items that do not
// convert), in both bars, also where the edit changes how many slices a segment has.
TEST(BarSlices, ReslicingTheSegmentsBesideAnEditEqualsSlicingTheWholeTable) {
  std::mt19937 random(25);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const BarSlicing& how : {kRowBar, kEditorBar}) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      const int n = 2 + static_cast<int>(random() % 60);
      LutTable table;
      double value = -10;
      for (int i = 0; i < n; ++i) {
        value += unit(random) < 0.2 ? 0 : unit(random) * (unit(random) < 0.3 ? 40 : 2);
        table.push_back(LutEntry::stop(static_cast<float>(value), static_cast<uint8_t>(random() % 7),
                                       static_cast<int32_t>(random() & 0xFFFFFF), 0));
      }
      const double min = table.front().value + unit(random) * 5, max = table.back().value - unit(random) * 5;
      SlicedBar bar;
      bar.slice(table, min, max, how);
      ASSERT_EQ(bar.slices(), sliceColorBar(table, min, max, how));
      for (int edit = 0; edit < 30; ++edit) {
        const std::size_t k = random() % static_cast<std::size_t>(n);
        LutEntry& e = table[k];
        switch (random() % 4) {
          case 0: {  // moved between its neighbours
            const double low = k > 0 ? table[k - 1].value : e.value - 5;
            const double high = k + 1 < table.size() ? table[k + 1].value : e.value + 5;
            e.value = static_cast<float>(low + unit(random) * (high - low));
            break;
          }
          case 1: e.color = static_cast<double>(random() & 0xFFFFFF); break;
          case 2: e.method = static_cast<double>(random() % 7); break;
          default: e.color = unit(random) < 0.5 ? 1e20 : 255; break;  // a colour that does not convert, and back
        }
        bar.reslice(table, k > 0 ? k - 1 : 0, std::min(k, table.size() - 2));
        ASSERT_EQ(bar.slices(), sliceColorBar(table, min, max, how)) << "edit " << edit << " of entry " << k;
      }
      // A table of another size is sliced whole.
      table.push_back(LutEntry::stop(table.back().value + 3, kLin, kBlue, 0));
      bar.reslice(table, 0, 0);
      EXPECT_EQ(bar.slices(), sliceColorBar(table, min, max, how));
    }
  }
}

}  // namespace
}  // namespace tintora
