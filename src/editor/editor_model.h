#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/color_picker_model.h"
#include "controls/color_table_row_model.h"
#include "editor/editor_owner.h"
#include "editor/graph_layout.h"
#include "editor/value_grouping.h"
#include "lut/bar_slices.h"
#include "lut/lut_table.h"
#include "util/services.h"
#include "util/cell_table.h"

namespace tintora {

// The LUT editor: the stops (one stop row each, rows numbered from 0, the first and last locked),
// their tabs in the graph, the colour bar, the data range and distribution, the row table's scroll
// figures and the exchange of tables with its owner. Its window shows it and forwards every event to
// one operation here. Rows and tabs are plain data, so a table of 32767 stops stays quick.
class LutEditor {
 public:
  // What changed, for the views; raised once per operation (see viewChanged).
  enum Change : unsigned {
    kRows = 1,       // row contents or count
    kTabs = 2,       // tab places, colours, pointers, tooltips
    kBar = 4,        // the colour bar's slices
    kGraph = 8,      // the distribution drawing or the scale
    kScroll = 16,    // the scroll bar's figures
    kReadouts = 32,  // Xtxt and the graph's tooltip
    kNoData = 64,    // the no-data swatch
    kCaption = 128,
  };

  // One slice of the colour bar: filled across from left to right (graph units) and down the whole bar.
  using Slice = BarSlice;
  struct Point {
    float value, count;
  };

  // The row table's design figures, in twips.
  static constexpr int kRowHeight = 300;
  static constexpr int kTwoRowsHeight = 690;
  static constexpr int kFrameHeight = 4320;
  // Rows, stops and tabs are counted in 16 bits.
  static constexpr int kMaxRows = 32767;
  // The mouse buttons and modifier keys of the gesture handlers.
  static constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
  static constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

  LutEditor();
  LutEditor(const LutEditor&) = delete;
  LutEditor& operator=(const LutEditor&) = delete;

  // Window hooks, set by the view: a modal show that returns when the editor is hidden, and the hide.
  std::function<void()> showModalHook;
  std::function<void()> hideHook;
  // The editor's window, the owner of the dialogs it opens (null without a view).
  WindowRef window = nullptr;
  // Raised with the Change bits at the end of each operation, after everything it changed. A view
  // repaints from the model; it never needs more than these bits.
  std::function<void(unsigned)> viewChanged;

  void setOwner(EditorOwner* owner) { owner_ = owner; }
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);

  // Initialisers (each ends by sending the table to the owner, except setPropertiesx).
  void DefaultLUT();
  void InitFromOrderedArray(const CellTable& pairs, int32_t ignored);
  void InitFromStraightArray(std::vector<double>& values, int32_t noDataValue);
  void InitFromStdArray(const CellTable& grid, int32_t noDataValue);
  void setPropertiesx(const CellTable& pairs);
  // The distinct data values, ascending (element 0 is value 1).
  std::vector<float> AltiArrays() const { return dataValues_; }

  // Rebuilds the table from the rows and hands a copy to the owner.
  void sendLutTable();
  // Replaces every stop with the table's entries (items 1 to 3). A table of fewer than two entries is
  // ignored; an entry whose items do not convert throws RuntimeError before anything changes.
  void SetLutTable(const LutTable& table);
  const LutTable& lutTable() const { return lutTable_; }

  int32_t noDataColor() const { return NoDataColor.color(); }
  void setNoDataColor(int32_t color);

  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }
  float maxCount() const { return maxCount_; }
  int dragIndex() const { return dragIndex_; }
  bool updating() const { return updating_; }

  // The stop rows and their tabs (same index).
  int rowCount() const { return static_cast<int>(rows_.size()); }
  ColorTableRow& row(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  const ColorTableRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  const std::vector<GraphTab>& tabs() const { return tabs_; }
  static constexpr const char* kTabDesignToolTip =
      "S pour supprimer, clic droit poour couleur, clic gauche pour d\xc3\xa9placer";
  // A tab's tooltip: its value as text once placed.
  std::string tabToolTip(int index) const;

  // The drawings: the graph's scale (the bar shares its horizontal part), the distribution points
  // (white lines between neighbours, a black dot on each) and the bar's slices in drawing order.
  const GraphScale& graphScale() const { return graphScale_; }
  const std::vector<Point>& distribution() const { return distribution_; }
  const std::vector<Slice>& colorBarSlices() const { return slices_; }

  // Read-outs that follow the mouse over the graph.
  const std::string& xText() const { return xText_; }
  const std::string& graphToolTip() const { return graphToolTip_; }

  // The row table, in twips: the rows' container grows by one row height per row after the second;
  // its top edge follows the scroll bar (minus its value). The bar is shown only when the container is
  // taller than its frame; its maximum is the difference (32-bit, so every row can be reached).
  int containerHeight() const { return kTwoRowsHeight + kRowHeight * (rowCount() - 2); }
  int containerTop() const { return containerTop_; }
  bool scrollVisible() const { return scrollVisible_; }
  int scrollMax() const { return scrollMax_; }
  int scrollValue() const { return scrollValue_; }
  void VScroll1_Change(int value);

  // Gestures over the graph and its tabs: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
  // 4 Alt added together; positions in graph units.
  void Graph_MouseMove(int button, int shift, float x, float y);
  void Graph_MouseUp(int button, int shift, float x, float y);
  void GraphColorTab_Click(int index);
  void GraphColorTab_MouseDown(int index, int button, int shift, float x, float y);

  // The check box and the buttons along the bottom.
  void Indiv_Click();
  void Command1_Click();  // "Reset"
  void Cancel_Click();
  void OK_Click();
  void OpenBrowser_Click();
  // Asks for a name in the save dialog, in myLuts, and saves the LUT there.
  void cmdSave_Click();
  // Writes the current LUT to path, asking first when a file is there.
  void LutSaveAs(const std::string& path);
  // The close box: ends the program, writing nothing.
  void closeRequested();

  void showModal();
  void hide();

  // The no-data colour lives only in this swatch.
  ColorPicker NoDataColor;

 private:
  class Batch;
  friend class Batch;

  void touch(unsigned what) { pending_ |= what; }
  void wireRow(int index);
  void offsetChanged(int index, float value);
  void colorChanged(int index);
  void methodChanged(int index);

  void BuildLutTable();
  void RestoreFromOwner();
  void ResetRangeAndScale();
  void PlaceColorTabs();
  void DrawColorBar();
  void AddRow();
  void UpdateScrollBar();
  void setScrollValue(int value);
  void createTab();
  void removeRowsAfterSecond();
  // The row shifting of an added stop at x (strictly inside the end stops), without redrawing.
  void insertStop(float x);
  void deleteStop(int index);
  void drawDistribution(std::vector<Point> points);
  void takeRange(float first, float last);
  void takeGroups(const ValueGroups& grouped);
  std::string readout(double position) const;

  EditorOwner* owner_ = nullptr;
  std::string caption_ = "Palettina";
  std::deque<ColorTableRow> rows_;  // a deque: rows keep their address as rows are added
  std::vector<GraphTab> tabs_;
  std::vector<float> dataValues_;
  std::vector<Point> distribution_;
  std::vector<Slice> slices_;
  LutTable lutTable_;
  GraphScale graphScale_;
  float dataMin_ = 0, dataMax_ = 0, maxCount_ = -9999999.0f;
  int dragIndex_ = -1;
  bool updating_ = false;
  std::string xText_, graphToolTip_;
  int containerTop_ = -15;
  int scrollMax_ = 0, scrollValue_ = 0;
  bool scrollVisible_ = false;
  int batchDepth_ = 0;
  unsigned pending_ = 0;
};

}  // namespace tintora
