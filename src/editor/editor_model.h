#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/color_picker_model.h"
#include "controls/color_table_row_model.h"
#include "editor/data_range.h"
#include "editor/edit_history.h"
#include "editor/editor_owner.h"
#include "editor/editor_view.h"
#include "editor/interval_counts.h"
#include "editor/row_scroll.h"
#include "editor/stop_table.h"
#include "lut/bar_slices.h"
#include "lut/colour_vision.h"
#include "lut/lut_table.h"

namespace tintora {

// The LUT editor: the operations its LUT control, the browser and its window call, over three parts
// that each hold one concern (the stops, the data range, the row table's scroll figures). Each
// operation ends with one change report to the view.
class LutEditor : public EditorView, public StopsCommand, public PreviewCommand, public UndoCommand {
 public:
  // The mouse buttons and modifier keys of the gesture handlers.
  static constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
  static constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

  LutEditor();
  LutEditor(const LutEditor&) = delete;
  LutEditor& operator=(const LutEditor&) = delete;

  // Raised with the Change bits at the end of each operation, after everything it changed. A view
  // repaints from the model; it never needs more than these bits.
  std::function<void(unsigned)> viewChanged;

  void setOwner(EditorOwner* owner) { owner_ = owner; }
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);

  // Initialisers; each ends by sending the table to the owner.
  void DefaultLUT();
  // Distinct values and their counts, ascending, as the values file's typed columns bring them; the
  // second argument is not read.
  void InitFromOrderedArray(const OrderedValues& pairs, int32_t ignored);
  // Values grouped from one value per object (the LUT control's value modes, host/value_grouping.h).
  void InitFromValueGroups(const ValueGroups& groups);

  // Rebuilds the table from the rows and hands a copy to the owner.
  void sendLutTable() override;
  // Replaces every stop with the table's entries (items 1 to 3). A table of fewer than two entries is
  // ignored; an entry whose items do not convert throws RuntimeError before anything changes.
  void SetLutTable(const LutTable& table);
  void replaceStops(const LutTable& table, std::optional<std::vector<StopBound>> bounds = std::nullopt) override;
  const std::vector<StopBound>& keptBounds() const override;
  void keepClassRecipe(const std::string& text) override;

  int32_t noDataColor() const override { return NoDataColor.color(); }
  void setNoDataColor(int32_t color);

  float maxCount() const { return range_.maxCount(); }
  int dragIndex() const { return dragIndex_; }
  bool updating() const { return stops_.updating(); }

  // The stop rows (ColorTableRow1), numbered from 0.
  using EditorView::row;
  ColorTableRow& row(int index) { return stops_.row(index); }

  // The parts, for the views to draw from.
  const StopTable& stops() const override { return stops_; }
  const DataRange& range() const override { return range_; }
  const RowScroll& scroll() const { return scroll_; }
  const std::vector<BarSlice>& colorBarSlices() const override { return bar_.slices(); }
  const SlicedBar& colorBar() const override { return bar_; }
  // Objects per interval from the values and counts the data brought; and the tooltip text of an
  // interval (index -1: outside the end stops).
  double intervalObjects(int index) const override;
  double objectsOutside() const override;
  double objectTotal() const override { return counts().total(); }
  std::string intervalToolTip(int index) const;

  const LoneMove& loneMove() const override { return loneMove_; }

  // Read-outs that follow the mouse over the graph.
  const std::string& xText() const { return xText_; }
  const std::string& graphToolTip() const { return graphToolTip_; }

  void VScroll1_Change(int value);

  // Gestures over the graph and its tabs: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
  // 4 Alt added together; positions in graph units.
  void Graph_MouseMove(int button, int shift, float x, float y);
  void Graph_MouseUp(int button, int shift, float x, float y);
  void GraphColorTab_Click(int index);
  void GraphColorTab_MouseDown(int index, int button, int shift, float x, float y);
  // A key on a focused tab: the arrows move its stop a small step (Shift: ten), never onto its
  // neighbours; Delete removes a middle stop; Insert adds a stop midway to the next.
  static constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46;
  void GraphColorTab_KeyDown(int index, int keyCode, int shift);

  // The check box and the buttons along the bottom. A click on the box flips its mark, "Reset" clears
  // it; the mark only shows (kRows reports it) and undo and redo take it back with the stops.
  bool individualMark() const { return individualMark_; }
  void Indiv_Click();
  void Command1_Click();  // "Reset"
  void Cancel_Click();
  void OK_Click();
  void OpenBrowser_Click();
  // Asks for a name in the save dialog, in myLuts, and saves the LUT there.
  void cmdSave_Click();
  // Writes the current LUT to path, asking first when a file is there; with the recipe of the
  // classification that placed the stops beside a .lut, while they are as it placed them.
  void LutSaveAs(const std::string& path);
  // That recipe's text; empty once the stops changed otherwise.
  std::string classRecipe();
  // The close box: ends the program, writing nothing.
  void closeRequested();

  // Through the editor window service; without one, nothing is shown. The undo history starts here.
  void showModal();

  // Undo and redo of the edits: stops added, moved, deleted, recoloured, retyped or given another
  // method, "Individual values", "Reset", a LUT from the browser and the no-data colour. A drag is
  // one step, from the grab to the drop. False when there is nothing to undo or redo.
  bool undo() override;
  bool redo() override;
  bool canUndo() const { return history_.canUndo() || dragMoved_; }
  bool canRedo() const { return history_.canRedo() && !dragMoved_; }
  const EditHistory& history() const { return history_; }

  // A preview shows every colour as a dichromacy or a greyscale print would; it changes no stored
  // colour and is no edit.
  Vision preview() const override { return preview_; }
  void setPreview(Vision vision) override;
  void hide();

  // The no-data colour lives only in this swatch.
  ColorPicker NoDataColor;

 private:
  std::string recipeText_;
  LutTable recipeTable_;  // the stops the recipe placed
  class Batch;
  friend class Batch;

  void touch(unsigned what) {
    pending_ |= what;
    if (what & ~(kReadouts | kCaption)) loneMove_ = {};
  }
  // At the end of the outermost operation: the history takes the change as one step.
  void record();
  void restartHistory() { restartHistory_ = true; }
  void dropDrag();
  bool showHistoryState();
  void rowEdited(int index, StopTable::RowEvent event);
  void RestoreFromOwner();
  void ResetRangeAndScale();
  void PlaceColorTabs();
  void DrawColorBar();
  // After stop index moved alone: its entry, the one before it and the two segments beside it.
  void DrawColorBarAround(int index);
  void rowsAddedOrRemoved();
  void drawDistribution();

  EditorOwner* owner_ = nullptr;
  std::string caption_ = "Palettina";
  StopTable stops_;
  DataRange range_;
  RowScroll scroll_;
  // Made from the range when first asked for: nothing on the first frame counts objects.
  const IntervalCounts& counts() const;
  mutable IntervalCounts counts_;
  mutable bool countsStale_ = true;
  SlicedBar bar_;
  int dragIndex_ = -1;
  LoneMove loneMove_;
  std::string xText_, graphToolTip_;
  EditHistory history_;
  EditHistory::Bounds bounds_;  // keptBounds(); new data drop them
  bool restartHistory_ = false;
  Vision preview_ = Vision::Normal;
  bool individualMark_ = false;
  bool dragMoved_ = false;  // a grabbed stop moved since the grab: the drop makes it a step
  int batchDepth_ = 0;
  unsigned pending_ = 0;
};

}  // namespace tintora
