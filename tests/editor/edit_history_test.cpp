/*
 * Tests undo and redo, first on the history alone and then through the whole editor. The history
 * is given a starting table by reset, and each commit compares the new table with the current one
 * and stores just the differing run, plus the no-data colour. The last test makes random edits
 * through the editor's handlers, notes each state passed, and walks that list backwards and
 * forwards.
 */
#include "editor/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/browser_link.h"
#include "editor/editor_model.h"
#include "host/lut_control_model.h"
#include "support/colour_dialog_fakes.h"
#include "support/fakes.h"

namespace tintora {
namespace {

// Neighbouring stops share a limit: stop i has value and lower limit i and upper limit i + 1, so
// stop 5 ends at 6 where stop 6 begins.
std::vector<StopRecord> rampOf(int n, int32_t color = 0) {
  std::vector<StopRecord> stops;
  for (int i = 0; i < n; ++i)
    stops.push_back({static_cast<float>(i), static_cast<float>(i), static_cast<float>(i + 1), color});
  return stops;
}

TEST(EditHistory, KeepsOnlyTheChangedRunOfStops) {
  EditHistory history;
  std::vector<StopRecord> stops = rampOf(32767);
  history.reset(stops, 0);
  EXPECT_FALSE(history.commit(stops, 0)) << "nothing changed: no step";
  stops[100].color = 0xFF;
  ASSERT_TRUE(history.commit(stops, 0));
  EXPECT_EQ(history.records(), 2u);  // the stop before and after
  stops.insert(stops.begin() + 200, StopRecord{199.5f, 199, 200, 7});
  stops[199].max = 199.5f;
  history.commit(stops, 0);
  // Stops 0 to 198 match at the front and the old stops from 200 on match at the back. What
  // differs is one old stop (199) against two new ones (199 and the inserted one), hence 1 + 2.
  EXPECT_EQ(history.records(), 2u + 1 + 2);
  history.commit(stops, 0xABCDEF);  // the no-data colour alone
  EXPECT_EQ(history.records(), 5u);

  ASSERT_TRUE(history.undo());
  EXPECT_EQ(history.currentNoDataColor(), 0);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(history.current().size(), 32767u);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(history.current(), rampOf(32767));
  EXPECT_FALSE(history.undo());
  ASSERT_TRUE(history.redo());
  EXPECT_EQ(history.current()[100].color, 0xFF);
  stops = history.current();
  stops[5].method = 3;
  history.commit(stops, 0);  // a new edit drops what could be redone
  EXPECT_FALSE(history.canRedo());
  // One step is the redone colour edit, the other the new method edit; the two steps still undone
  // are gone.
  EXPECT_EQ(history.steps(), 2u);
}

TEST(EditHistory, MemoryIsBoundedAtTheLargestTable) {
  EditHistory history;
  // The costliest case: a replacement changes every stop, so one step needs 2 x 32767 = 65534
  // records.
  history.reset(rampOf(32767), 0);
  // Whole-table replacements, as "Reset" or a LUT from the browser make them.
  for (int i = 1; i <= 100; ++i) history.commit(rampOf(32767, i), 0);
  EXPECT_LE(history.records(), EditHistory::kMaxRecords);
  EXPECT_GE(history.steps(), 10u);
  EXPECT_TRUE(history.undo());
  // Whatever is given up to stay within the limit, the newest step must remain: undo leads from
  // colour 100 to 99.
  EXPECT_EQ(history.current()[0].color, 99);
  for (int i = 0; i < 5000; ++i) {
    std::vector<StopRecord> stops = history.current();
    // Small edits test the other limit. Each changes one stop and needs two records, so the number
    // of steps is what grows here.
    stops[static_cast<std::size_t>(i % 32767)].value += 0.25f;
    history.commit(stops, 0);
  }
  EXPECT_LE(history.steps(), EditHistory::kMaxSteps);
}

// Every kind of edit, in a random order, through the editor's own operations; then undone to the
// start, step by step through every state it passed, and redone to the end.
TEST(EditorUndo, RandomEditsUndoToTheInitialTableAndRedoToTheLast) {
  testing::FakeServices services;
  testing::ScopedColourDialogs colours;
  struct Browser : LutBrowserService {
    void openBrowser(LutEditor& editor) override {
      LutTable lut;
      // Needs at least two stops, since the spacing divides by stops - 1; the edits below pass 2
      // to 7.
      for (int i = 0; i < stops; ++i) lut.push_back(LutEntry::stop(i * 100.0f / (stops - 1), i % 6, i * 4321, 0));
      editor.SetLutTable(lut);
      editor.setNoDataColor(noData);
    }
    int stops = 4;
    int32_t noData = 0x123456;
  } browser;
  ScopedService<LutBrowserService> browserScope(browser);
  LUTCtl control;
  LutEditor& editor = control.editor();
  CellTable pairs(1, 30, 1, 2);
  for (int i = 1; i <= 30; ++i) {
    pairs.at(i, 1) = Cell(i * 3.0);
    pairs.at(i, 2) = Cell(static_cast<double>(i % 4 + 1));
  }
  control.SetValues(pairs, -1, 2);
  const LutTable given = editor.lutTable();
  editor.showModal();  // no window here: the history starts
  struct State {
    std::vector<StopRecord> stops;
    int32_t noData;
    bool operator==(const State&) const = default;
  };
  auto state = [&] { return State{editor.stops().records(), editor.noDataColor()}; };
  std::vector<State> passed = {state()};
  std::mt19937 random(10);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // The data runs from 3 to 90, so this gives values from about 3.1 to 89.9, off both ends of the
  // range.
  auto inside = [&] { return 3.0f + std::uniform_real_distribution<float>(0.1f, 86.9f)(random); };
  // An index that is neither the first nor the last stop, or -1 when only those two are left,
  // where pick would get an empty range.
  auto middle = [&] { return editor.rowCount() > 2 ? 1 + pick(editor.rowCount() - 2) : -1; };
  std::vector<int> kinds = {-1};
  for (int step = 0; step < 300; ++step) {
    const int kind = pick(11);
    switch (kind) {
      case 0: editor.Graph_MouseUp(LutEditor::kLeftButton, 0, inside(), 1); break;
      case 1:
        if (int i = middle(); i > 0) {
          // Grab, three moves and the right release that drops the stop are noted as one state, so
          // a single undo must take back the whole drag.
          editor.GraphColorTab_MouseDown(i, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
          for (int k = 0; k < 3; ++k) editor.Graph_MouseMove(0, 0, inside(), 1);
          editor.Graph_MouseUp(LutEditor::kRightButton, 0, 0, 0);
        }
        break;
      case 2:
        if (int i = middle(); i > 0) editor.GraphColorTab_MouseDown(i, LutEditor::kRightButton, LutEditor::kCtrl, 0, 0);
        break;
      case 3:
        colours.dialogs.choice = pick(0x1000000);
        editor.GraphColorTab_Click(pick(editor.rowCount()));
        break;
      case 4:
        if (int i = middle(); i > 0) {
          editor.row(i).setValueText(std::to_string(inside()));
          editor.row(i).txtValue_LostFocus();
        }
        break;
      case 5: editor.row(pick(editor.rowCount())).cmbMethod_Click(pick(6)); break;
      case 6:
        // Each round adds a stop for every inner data value, so without a bound the table would
        // keep growing.
        if (editor.rowCount() < 200) editor.Indiv_Click();
        break;
      case 7: editor.Command1_Click(); break;
      case 8:
        browser.stops = 2 + pick(6);
        browser.noData = pick(0x1000000);
        editor.OpenBrowser_Click();
        break;
      case 9:
        colours.dialogs.choice = pick(0x1000000);
        editor.NoDataColor.UserControl_Click();
        break;
      default: {  // the keyboard on a tab: an arrow (with or without Shift), Insert or Delete
        const int keys[] = {LutEditor::kKeyLeft, LutEditor::kKeyRight, LutEditor::kKeyInsert, LutEditor::kKeyDelete};
        editor.GraphColorTab_KeyDown(pick(editor.rowCount()), keys[pick(4)], pick(2) ? LutEditor::kShift : 0);
        break;
      }
    }
    // An edit without effect, such as a delete on an end stop, adds no state here and must add no
    // step to the history, or the walk back would fall out of line with this list.
    if (!(state() == passed.back())) {
      passed.push_back(state());
      kinds.push_back(kind);
    }
  }
  ASSERT_GT(passed.size(), 150u);
  // Makes sure that no kind of edit went through the whole run without ever changing anything.
  for (int kind = 0; kind < 11; ++kind)
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "no edit of kind " << kind << " was made";
  for (std::size_t i = passed.size() - 1; i > 0; --i) {
    ASSERT_TRUE(editor.undo()) << "state " << i;
    ASSERT_TRUE(state() == passed[i - 1]) << "undo to state " << i - 1 << " of edit kind " << kinds[i];
  }
  // The history must hold exactly one step per noted change, so nothing is left to undo at the
  // start.
  EXPECT_FALSE(editor.undo());
  EXPECT_EQ(editor.lutTable(), given) << "back to the table the data gave";
  for (std::size_t i = 1; i < passed.size(); ++i) {
    ASSERT_TRUE(editor.redo());
    ASSERT_TRUE(state() == passed[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(editor.redo());
}

}  // namespace
}  // namespace tintora
