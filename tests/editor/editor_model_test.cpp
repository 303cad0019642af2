#include "editor/editor_model.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/editor_window_service.h"
#include "host/lut_control_model.h"
#include "lut/color_eval.h"
#include "support/colour_dialog_fakes.h"
#include "support/editor_fixture.h"
#include "support/fakes.h"
#include "util/runtime_error.h"

namespace tintora {
namespace {

using testing::EditorFixture;
using testing::valuesOf;

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr int L = LutEditor::kLeftButton, R = LutEditor::kRightButton;

LutTable tableOf(std::initializer_list<std::tuple<float, int, int32_t>> stops) {
  LutTable t;
  for (const auto& [v, m, c] : stops) t.push_back(LutEntry::stop(v, static_cast<uint8_t>(m), c, v));
  return t;
}

TEST_F(EditorFixture, DefaultLutSpansTheSampleData) {
  ASSERT_EQ(editor.rowCount(), 2);
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 200}));
  EXPECT_EQ(editor.row(0).GetColor(), kBlack);
  EXPECT_EQ(editor.row(1).GetColor(), kWhite);
  EXPECT_TRUE(editor.row(0).GetLock() && editor.row(1).GetLock());
  EXPECT_EQ(editor.range().graphScale().left, -5);
  EXPECT_EQ(editor.range().graphScale().left + editor.range().graphScale().width, 205);
  EXPECT_EQ(editor.range().graphScale().top, 110);
  EXPECT_FLOAT_EQ(editor.range().graphScale().top + editor.range().graphScale().height, -20);
  EXPECT_EQ(editor.maxCount(), 100);
  EXPECT_EQ(editor.range().dataValues(), (std::vector<float>{0, 100, 200}));
  EXPECT_EQ(control.evaluator().colorAt(200), kWhite);
  EXPECT_EQ(control.NoDataColor(), kBlack);
  EXPECT_EQ(editor.range().distribution().size(), 3u);
}

TEST_F(EditorFixture, ScrollFiguresFollowTheRows) {
  EXPECT_EQ(RowScroll::containerHeight(editor.rowCount()), 690);
  EXPECT_FALSE(editor.scroll().scrollVisible());
  LutTable sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back(LutEntry::stop(i * 10.0f, 0, kRed, 0));
  editor.SetLutTable(sixteen);
  EXPECT_EQ(RowScroll::containerHeight(editor.rowCount()), 4890);
  EXPECT_TRUE(editor.scroll().scrollVisible());
  EXPECT_EQ(editor.scroll().scrollMax(), 570);
  EXPECT_EQ(editor.scroll().scrollValue(), 0);
  editor.VScroll1_Change(300);  // shows the rows from row 1 down
  EXPECT_EQ(editor.scroll().containerTop(), -300);
  release(55);  // an added row brings the rows back to the top
  EXPECT_EQ(editor.scroll().scrollValue(), 0);
  EXPECT_EQ(editor.scroll().containerTop(), 0);
  editor.VScroll1_Change(300);
  control.ReturnLutTable();  // "Reset" to the two-stop table
  EXPECT_EQ(RowScroll::containerHeight(editor.rowCount()), 690);
  EXPECT_FALSE(editor.scroll().scrollVisible());
  EXPECT_EQ(editor.scroll().containerTop(), 0);  // not left scrolled with the bar hidden
}

TEST_F(EditorFixture, ScrollRangeReachesEveryRowOfTheLargestTable) {
  LutTable table;
  for (int i = 0; i < StopTable::kMaxRows; ++i) table.push_back(LutEntry::stop(static_cast<float>(i), 0, i, 0));
  editor.SetLutTable(table);
  ASSERT_EQ(editor.rowCount(), 32767);
  EXPECT_EQ(editor.scroll().scrollMax(), 690 + 300 * 32765 - 4320);
  editor.VScroll1_Change(editor.scroll().scrollMax());
  // The last row's bottom edge lies inside the frame (the container keeps 90 twips below it).
  EXPECT_EQ(editor.scroll().containerTop() + 300 * 32767, 4320 - 90);
  EXPECT_THROW(release(0.5f), RuntimeError);  // no room for a 32768th stop: overflow, nothing changed
  EXPECT_EQ(editor.rowCount(), 32767);
  EXPECT_EQ(editor.stops().tabs().size(), 32767u);

  table.pop_back();
  editor.SetLutTable(table);
  try {
    editor.Indiv_Click();  // 100 fits, the second round does not
    editor.Indiv_Click();
    FAIL() << "a 32768th stop must be refused";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_EQ(editor.rowCount(), 32767);
  EXPECT_EQ(editor.stops().tabs()[101].center, 100);
  EXPECT_EQ(editor.lutTable().size(), 32767u);
}

TEST_F(EditorFixture, LeftReleaseAddsAStopThatTakesTheNextStopsColourAndMethod) {
  editor.row(1).SetMode(kExp);
  release(50);
  ASSERT_EQ(valuesOf(editor), (std::vector<float>{0, 50, 200}));
  const ColorTableRow& added = editor.row(1);
  EXPECT_EQ(added.GetColor(), kWhite);
  EXPECT_EQ(added.GetMode(), kExp);
  EXPECT_FALSE(added.GetLock());
  EXPECT_EQ(added.getMin(), 0);
  EXPECT_EQ(added.getMax(), 200);
  EXPECT_EQ(editor.row(0).getMax(), 50);
  EXPECT_EQ(editor.row(2).getMin(), 50);
  EXPECT_TRUE(editor.row(2).GetLock());
  EXPECT_EQ(editor.lutTable()[0].upper, 50);  // a mouse edit sets the first entry's item 4
  EXPECT_EQ(editor.stops().tabs()[1].center, 50);

  for (float outside : {0.0f, 200.0f, -3.0f, 250.0f}) release(outside);
  release(120, R);                        // the right button adds nothing
  release(50, LutEditor::kMiddleButton);  // a second stop at an existing value
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 50, 50, 200}));
  EXPECT_EQ(received, 0);  // the table goes to the control only on OK
}

TEST_F(EditorFixture, ColorBarSlices) {
  // The default ramp: 257 slices of 1/256 of the range, slice j the blend at j/256.
  const auto& slices = editor.colorBarSlices();
  ASSERT_EQ(slices.size(), 257u);
  for (int j : {0, 1, 128, 255, 256}) {
    SCOPED_TRACE(j);
    EXPECT_DOUBLE_EQ(slices[j].left, j * 200.0 / 256);
    EXPECT_EQ(slices[j].color, BlendColor(kBlack, kWhite, j / 256.0f));
  }
  EXPECT_DOUBLE_EQ(slices.back().right, 257 * 200.0 / 256);

  release(50);  // black to white over 0..50, then white
  EXPECT_EQ(editor.colorBarSlices()[64].color, kWhite);
  EXPECT_EQ(editor.colorBarSlices()[32].color, BlendColor(kBlack, kWhite, 0.5f));

  editor.SetLutTable(tableOf({{0, kNone, kRed}, {100, kLog, kBlue}, {100, kLin, kGreen}, {200, kLin, kWhite}}));
  const auto& mixed = editor.colorBarSlices();
  ASSERT_FALSE(mixed.empty());
  EXPECT_EQ(mixed[0].left, 0);  // "None": one flat rectangle in the lower colour
  EXPECT_EQ(mixed[0].right, 100);
  EXPECT_EQ(mixed[0].color, kRed);
  EXPECT_EQ(mixed.size(), 1u + 129u);  // the zero-width interval draws nothing
  EXPECT_EQ(mixed[1].left, 100);
  EXPECT_EQ(mixed[1].color, kGreen);

  // Not ascending: no slices for a blended interval, the flat one all the same.
  editor.SetLutTable(tableOf({{0, kLin, kRed}, {150, kLin, kBlue}, {100, kNone, kGreen}, {200, kLin, kWhite}}));
  bool flatFound = false;
  for (const auto& s : editor.colorBarSlices()) {
    EXPECT_FALSE(s.left >= 150 && s.right <= 100 + 200.0 / 256 && s.color != kGreen);
    flatFound |= s.left == 100 && s.right == 200 && s.color == kGreen;
  }
  EXPECT_TRUE(flatFound);
}

// A drag rebuilds only the moved stop's entries and the segments beside it: after random drags mixed
// with every other edit, the table is the one built from the rows and the bar the one sliced from it.
TEST_F(EditorFixture, TheTableAndTheBarAfterDragsEqualAFullRebuild) {
  std::mt19937 random(25);
  std::uniform_real_distribution<float> unit(0, 1);
  LutTable ramp;
  for (int i = 0; i < 40; ++i)
    ramp.push_back(LutEntry::stop(i * 5.0f, static_cast<uint8_t>(i % 6), static_cast<int32_t>(random() & 0xFFFFFF), 0));
  editor.SetLutTable(ramp);
  auto expectRebuilt = [&](int step) {
    LutTable rows;
    for (int i = 0; i < editor.rowCount(); ++i) {
      const ColorTableRow& r = editor.row(i);
      rows.push_back(LutEntry::stop(r.GetValue(), r.GetMode(), r.GetColor(), r.getMax()));
    }
    ASSERT_EQ(editor.lutTable(), rows) << "step " << step;
    ASSERT_EQ(editor.colorBarSlices(), sliceColorBar(rows, editor.dataMin(), editor.dataMax(), kEditorBar))
        << "step " << step;
  };
  for (int step = 0; step < 400; ++step) {
    const int n = editor.rowCount(), k = 1 + static_cast<int>(random() % static_cast<unsigned>(n - 2));
    const float low = editor.row(k - 1).GetValue(), high = editor.row(k + 1).GetValue();
    switch (random() % 8) {
      case 0: editor.GraphColorTab_MouseDown(k, R, LutEditor::kShift, 0, 0); break;  // grab
      case 1: editor.GraphColorTab_Click(k); break;                                  // drop (or choose a colour)
      case 2: release(low + unit(random) * (high - low)); break;                     // add a stop
      case 3: editor.GraphColorTab_MouseDown(k, R, LutEditor::kCtrl, 0, 0); break;   // delete one
      case 4: editor.row(k).cmbMethod_Click(static_cast<int>(random() % 6)); break;
      case 5: editor.undo(); break;
      default:  // drag the grabbed stop, sometimes outside its limits
        editor.Graph_MouseMove(0, 0, -20 + unit(random) * 240, 1);
        editor.Graph_MouseMove(0, 0, low + unit(random) * (high - low), 1);
        break;
    }
    expectRebuilt(step);
  }
}

TEST_F(EditorFixture, ShiftRightPressGrabsAMiddleStopThatFollowsInsideItsLimits) {
  release(50);
  editor.GraphColorTab_MouseDown(0, R, LutEditor::kShift, 0, 0);
  EXPECT_EQ(editor.dragIndex(), -1);  // the end stops cannot be grabbed
  EXPECT_FALSE(editor.stops().tabs()[0].sizing);
  editor.GraphColorTab_MouseDown(1, R, LutEditor::kShift, 0, 0);
  EXPECT_EQ(editor.dragIndex(), 1);
  EXPECT_TRUE(editor.stops().tabs()[1].sizing);
  editor.Graph_MouseMove(0, 0, 120, 5);
  EXPECT_EQ(editor.row(1).GetValue(), 120);
  EXPECT_EQ(editor.row(0).getMax(), 120);
  EXPECT_EQ(editor.row(2).getMin(), 120);
  EXPECT_EQ(editor.stops().tabs()[1].center, 120);
  EXPECT_EQ(editor.stops().tabToolTip(1, '.'), "50");  // the tooltip keeps its value until the tabs are placed again
  for (float outside : {0.0f, 200.0f, 260.0f}) editor.Graph_MouseMove(R, 0, outside, 5);
  EXPECT_EQ(editor.row(1).GetValue(), 120);
  editor.Graph_MouseMove(0, 0, 80, 5);
  EXPECT_EQ(editor.row(1).GetValue(), 80);
  EXPECT_EQ(editor.lutTable()[1].value, 80);

  editor.GraphColorTab_Click(1);  // a click drops the stop and opens nothing
  EXPECT_EQ(editor.dragIndex(), -1);
  EXPECT_TRUE(colours.dialogs.openings.empty());
  editor.Graph_MouseMove(0, 0, 90, 5);
  EXPECT_EQ(editor.row(1).GetValue(), 80);
  EXPECT_TRUE(editor.stops().tabs()[1].sizing);  // until another button is pressed on the tab
  editor.GraphColorTab_MouseDown(1, L, 0, 0, 0);
  EXPECT_FALSE(editor.stops().tabs()[1].sizing);

  editor.GraphColorTab_MouseDown(1, R, LutEditor::kShift, 0, 0);
  release(100, R);  // a right release drops only
  EXPECT_EQ(editor.dragIndex(), -1);
  EXPECT_EQ(editor.rowCount(), 3);
}

TEST_F(EditorFixture, CtrlRightPressDeletesAMiddleStop) {
  editor.SetLutTable(tableOf({{0, 0, kRed}, {50, 1, kGreen}, {100, 2, kBlue}, {200, 0, kWhite}}));
  for (int modifiers : {0, LutEditor::kCtrl | LutEditor::kShift, LutEditor::kAlt})
    editor.GraphColorTab_MouseDown(1, R, modifiers, 0, 0);
  editor.GraphColorTab_MouseDown(0, R, LutEditor::kCtrl, 0, 0);
  editor.GraphColorTab_MouseDown(3, R, LutEditor::kCtrl, 0, 0);
  EXPECT_EQ(editor.rowCount(), 4);
  editor.GraphColorTab_MouseDown(1, R, LutEditor::kCtrl, 0, 0);
  ASSERT_EQ(valuesOf(editor), (std::vector<float>{0, 100, 200}));
  EXPECT_EQ(editor.row(1).GetColor(), kBlue);
  EXPECT_EQ(editor.row(1).getMin(), 0);
  EXPECT_EQ(editor.row(1).getMax(), 200);
  EXPECT_EQ(editor.stops().tabs().size(), 3u);
}

TEST_F(EditorFixture, TabClickOpensTheStopsColourChooser) {
  release(50);
  colours.dialogs.choice = kGreen;
  editor.GraphColorTab_Click(1);
  EXPECT_EQ(editor.row(1).GetColor(), kGreen);
  EXPECT_EQ(editor.stops().tabs()[1].color, kGreen);
  EXPECT_EQ(editor.lutTable()[1].color, kGreen);
  ASSERT_EQ(colours.dialogs.openings.size(), 1u);
  EXPECT_EQ(colours.dialogs.openings[0].startColor, kWhite);
}

TEST_F(EditorFixture, ReadOutsFollowTheMouse) {
  editor.Graph_MouseMove(0, 0, 125.4f, 36.6f);
  EXPECT_EQ(editor.xText(), "125");
  EXPECT_EQ(editor.graphToolTip(), "Val: 125 nbVal: 37");
  editor.Graph_MouseMove(0, 0, 2.5f, -0.5f);
  EXPECT_EQ(editor.graphToolTip(), "Val: 2 nbVal: 0");
  editor.Graph_MouseMove(0, 0, 3e12f, 1e30f);  // past the 32-bit range: shown whole, no failure
  EXPECT_EQ(editor.xText(), "3000000053248");
  EXPECT_EQ(editor.graphToolTip(), "Val: 3000000053248 nbVal: 1.00000001504747E+30");
}

TEST_F(EditorFixture, ReadOutsOnANarrowRangeShowEnoughDecimalsToTellTheValuesApart) {
  const struct {
    std::vector<double> values;
    float x;
    char separator;
    const char* shown;
  } cases[] = {
      {{0.012, 0.013, 0.301}, 0.1234f, '.', "0.123"},  // rates a thousandth apart
      {{0.012, 0.013, 0.301}, 0.1236f, ',', "0,124"},
      {{0.012, 0.013, 0.301}, -0.0001f, '.', "0.000"},
      {{0.1, 0.3, 0.5}, 0.25f, '.', "0.2"},  // halves to even, as the whole numbers
      {{1, 1.5, 80}, 40.26f, '.', "40.3"},
      {{1, 50, 99}, 12.5f, '.', "12"},  // a step of units: whole numbers
      {{0, 100, 200}, 125.6f, '.', "126"},
      {{0.00001, 0.00002, 0.00005}, 0.0000126f, '.', "0.00001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    services.separator.decimal = c.separator;
    editor.InitFromOrderedArray(OrderedValues{c.values, std::vector<double>(c.values.size(), 5.0)}, -1);
    editor.Graph_MouseMove(0, 0, c.x, 4.6f);
    EXPECT_EQ(editor.xText(), c.shown);
    EXPECT_EQ(editor.graphToolTip(), std::string("Val: ") + c.shown + " nbVal: 5");
  }
}

TEST_F(EditorFixture, TypedValuesMoveOnlyTheInnerNeighboursLimits) {
  editor.SetLutTable(tableOf({{0, 0, kRed}, {50, 0, kGreen}, {100, 0, kBlue}, {200, 0, kWhite}}));
  editor.row(1).setValueText("60");
  editor.row(1).txtValue_LostFocus();
  EXPECT_EQ(editor.row(2).getMin(), 60);
  EXPECT_EQ(editor.row(0).getMax(), 0);
  EXPECT_EQ(editor.stops().tabs()[1].center, 60);
  EXPECT_EQ(editor.lutTable()[1].value, 60);
  editor.row(2).setValueText("500");  // clamped below its upper limit
  editor.row(2).txtValue_LostFocus();
  EXPECT_EQ(editor.row(2).GetValue(), 199);
  EXPECT_EQ(editor.row(1).getMax(), 199);
  EXPECT_EQ(editor.row(3).getMin(), 200);

  editor.SetLutTable(tableOf({{0, 0, kRed}, {50, 0, kGreen}, {200, 0, kWhite}}));
  editor.row(1).setValueText("70");
  editor.row(1).txtValue_LostFocus();
  EXPECT_EQ(editor.row(0).getMax(), 0);
  EXPECT_EQ(editor.row(2).getMin(), 200);
}

TEST_F(EditorFixture, IndividualValuesAddsAStopAtEveryInnerValue) {
  editor.Indiv_Click();
  ASSERT_EQ(valuesOf(editor), (std::vector<float>{0, 100, 200}));
  EXPECT_EQ(editor.row(1).GetColor(), kWhite);
  editor.Indiv_Click();
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 100, 100, 200}));
}

TEST_F(EditorFixture, IndividualValuesGivesTheRowsOfSingleReleases) {
  CellTable pairs(1, 40, 1, 2);
  for (int i = 1; i <= 40; ++i) {
    pairs.at(i, 1) = Cell(i * 2.5);
    pairs.at(i, 2) = Cell(static_cast<double>(i % 7));
  }
  control.SetValues(pairs, -1, 2);
  // Some stops of the user's own first, out of order with the data.
  release(33);
  release(7.1f);
  editor.row(1).SetMode(kLogPlus);
  editor.row(2).setColor(kRed);

  LUTCtl other;
  LutEditor& expected = other.editor();
  other.SetValues(pairs, -1, 2);
  for (float x : {33.0f, 7.1f}) expected.Graph_MouseUp(L, 0, x, 1);
  expected.row(1).SetMode(kLogPlus);
  expected.row(2).setColor(kRed);

  editor.Indiv_Click();
  for (int i = 1; i + 1 < 40; ++i) expected.Graph_MouseUp(L, 0, static_cast<float>((i + 1) * 2.5), 1);
  ASSERT_EQ(editor.rowCount(), expected.rowCount());
  for (int i = 0; i < editor.rowCount(); ++i) {
    SCOPED_TRACE(i);
    const ColorTableRow& a = editor.row(i);
    const ColorTableRow& b = expected.row(i);
    EXPECT_EQ(a.GetValue(), b.GetValue());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetMode(), b.GetMode());
    EXPECT_EQ(a.GetLock(), b.GetLock());
    EXPECT_EQ(a.getMin(), b.getMin());
    EXPECT_EQ(a.getMax(), b.getMax());
  }
  EXPECT_EQ(editor.lutTable(), expected.lutTable());
  ASSERT_EQ(editor.colorBarSlices().size(), expected.colorBarSlices().size());
  EXPECT_EQ(editor.stops().tabs().size(), expected.stops().tabs().size());
}

TEST_F(EditorFixture, ResetCancelAndOk) {
  release(50);
  editor.GraphColorTab_MouseDown(1, R, LutEditor::kShift, 0, 0);
  editor.Graph_MouseMove(0, 0, 70, 0);
  editor.setNoDataColor(kRed);
  editor.Command1_Click();  // back to the control's table; the no-data colour stays
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 200}));
  EXPECT_EQ(editor.noDataColor(), kRed);
  EXPECT_EQ(services.exit.ends, 0);

  release(50);
  editor.Cancel_Click();
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 200}));
  EXPECT_EQ(services.exit.ends, 1);

  release(50);
  struct FakeWindows : EditorWindowService {
    void showModal(const LutEditor&) override {}
    void hide(const LutEditor& e) override { hidden.push_back(&e); }
    DialogOwner windowOf(const LutEditor&) override { return {}; }
    std::vector<const LutEditor*> hidden;
  } windows;
  ScopedService<EditorWindowService> windowsScope(windows);
  int defined = 0;
  LutTable confirmed;
  int32_t confirmedNoData = 0;
  control.LUTDefined = [&](int32_t& noData, LutTable& t) {
    ++defined;
    confirmed = t;
    confirmedNoData = noData;
  };
  editor.OK_Click();
  EXPECT_EQ(defined, 1);
  EXPECT_EQ(windows.hidden, std::vector<const LutEditor*>{&editor}) << "OK hides the editor's window";
  EXPECT_EQ(confirmed.size(), 3u);
  EXPECT_EQ(confirmedNoData, kRed);
  EXPECT_EQ(control.evaluator().colorAt(50), kWhite);
}

TEST_F(EditorFixture, ObjectsPerIntervalFollowTheStops) {
  // The default data: 0 once, 100 a hundred times, 200 fifty times.
  EXPECT_EQ(editor.objectTotal(), 151);
  EXPECT_EQ(editor.intervalObjects(0), 151);  // the last stop's own value included
  release(100);
  EXPECT_EQ(editor.intervalObjects(0), 1);
  EXPECT_EQ(editor.intervalObjects(1), 150);
  EXPECT_EQ(editor.intervalToolTip(0), "0 to 100: 1 object (0.7 %)");
  editor.GraphColorTab_MouseDown(1, R, LutEditor::kShift, 0, 0);
  editor.Graph_MouseMove(0, 0, 150, 0);  // live during a drag
  EXPECT_EQ(editor.intervalObjects(0), 101);
  EXPECT_EQ(editor.intervalObjects(1), 50);
  services.separator.decimal = ',';
  EXPECT_EQ(editor.intervalToolTip(1), "150 to 200: 50 objects (33,1 %)");
  editor.SetLutTable(tableOf({{50, 0, kRed}, {150, 0, kBlue}}));
  EXPECT_EQ(editor.objectsOutside(), 51);
  EXPECT_EQ(editor.intervalToolTip(-1), "Outside the end stops: 51 objects (33,8 %)");
  EXPECT_EQ(editor.stops().intervalAt(150), 0);
  EXPECT_EQ(editor.stops().intervalAt(150.5f), -1);
  // Stops a float step apart near 1e9 read apart, grouped, in one spelling.
  services.separator.decimal = '.';
  editor.SetLutTable(tableOf({{1e9f, 0, kRed}, {1000000064.0f, 0, kBlue}}));
  EXPECT_EQ(editor.intervalToolTip(0).substr(0, 32), "1,000,000,000 to 1,000,000,060: ");
}

TEST_F(EditorFixture, KeysOnATabMoveDeleteAndInsertStops) {
  release(100);  // stops 0, 100, 200; a step is 200 / 256
  editor.GraphColorTab_KeyDown(1, LutEditor::kKeyRight, 0);
  EXPECT_FLOAT_EQ(editor.row(1).GetValue(), 100 + 200.0f / 256);
  editor.GraphColorTab_KeyDown(1, LutEditor::kKeyLeft, LutEditor::kShift);
  EXPECT_FLOAT_EQ(editor.row(1).GetValue(), 100 + 200.0f / 256 - 2000.0f / 256);
  EXPECT_EQ(editor.row(0).getMax(), editor.row(1).GetValue());
  for (int i = 0; i < 30; ++i) editor.GraphColorTab_KeyDown(1, LutEditor::kKeyLeft, LutEditor::kShift);
  EXPECT_GT(editor.row(1).GetValue(), 0) << "never onto the neighbour";
  EXPECT_LT(editor.row(1).GetValue(), 0.001f);
  editor.GraphColorTab_KeyDown(0, LutEditor::kKeyRight, 0);  // the end stops stay
  EXPECT_EQ(editor.row(0).GetValue(), 0);

  editor.GraphColorTab_KeyDown(1, LutEditor::kKeyInsert, 0);  // midway to the next
  ASSERT_EQ(editor.rowCount(), 4);
  EXPECT_FLOAT_EQ(editor.row(2).GetValue(), (editor.row(1).GetValue() + 200) / 2);
  EXPECT_EQ(editor.stops().tabs().size(), 4u);
  editor.GraphColorTab_KeyDown(3, LutEditor::kKeyInsert, 0);  // the last stop has no next
  editor.GraphColorTab_KeyDown(3, LutEditor::kKeyDelete, 0);  // nor can the end stops go
  EXPECT_EQ(editor.rowCount(), 4);
  editor.GraphColorTab_KeyDown(1, LutEditor::kKeyDelete, 0);
  EXPECT_EQ(editor.rowCount(), 3);
  EXPECT_EQ(editor.row(1).getMin(), 0) << "the neighbours are its limits again, as after Ctrl+right press";
  EXPECT_EQ(editor.row(1).getMax(), 200);
}

TEST_F(EditorFixture, ViewIsToldOncePerOperation) {
  std::vector<unsigned> told;
  editor.viewChanged = [&](unsigned what) { told.push_back(what); };
  editor.Indiv_Click();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0] & LutEditor::kRows);
  EXPECT_TRUE(told[0] & LutEditor::kBar);
  EXPECT_TRUE(told[0] & LutEditor::kTabs);
}

// The bounds a classification's stops came with are kept with them as one step: undo gives back
// those kept before, redo the new ones; the same stops with other bounds are a step too, and stops
// replaced without bounds keep the ones there are.
TEST_F(EditorFixture, KeptBoundsGoBackAndForthWithTheStops) {
  const LutTable first = tableOf({{0, kNone, kRed}, {50, kNone, kGreen}, {200, kNone, kBlue}});
  const LutTable second = tableOf({{0, kNone, kRed}, {80, kNone, kGreen}, {200, kNone, kBlue}});
  const std::vector<StopBound> a{{0, 0}, {50, 47.5}, {200, 200}}, b{{0, 0}, {80, 77.25}, {200, 200}},
      c{{0, 0}, {80, 79}, {200, 200}};
  editor.replaceStops(first, a);
  editor.replaceStops(second, b);
  EXPECT_EQ(editor.keptBounds(), b);
  editor.replaceStops(second, c);
  EXPECT_EQ(editor.keptBounds(), c);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.keptBounds(), b) << "the same stops with other bounds are a step of their own";
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 50, 200}));
  EXPECT_EQ(editor.keptBounds(), a);
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(editor.keptBounds(), b);
  editor.replaceStops(first);
  EXPECT_EQ(editor.keptBounds(), b) << "stops without bounds leave them for the legend to check";
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(valuesOf(editor), (std::vector<float>{0, 80, 200}));
  EXPECT_EQ(editor.keptBounds(), b);
}

}  // namespace
}  // namespace tintora
