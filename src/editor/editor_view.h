#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classes/class_stops.h"
#include "controls/color_table_row_model.h"
#include "editor/data_range.h"
#include "editor/stop_table.h"
#include "lut/bar_slices.h"
#include "lut/colour_vision.h"
#include "lut/lut_table.h"

namespace tintora {

// What a window beside the editor reads of it: the stops, the data, the objects per interval and the
// vision the colours are previewed in. Read only; what a window may change it is handed separately
// (StopsCommand, PreviewCommand, UndoCommand), so its constructor says so.
class EditorView {
 public:
  // What changed, for the views; raised once per operation (LutEditor::viewChanged).
  enum Change : unsigned {
    kRows = 1,       // row contents or count
    kTabs = 2,       // tab places, colours, pointers, tooltips
    kBar = 4,        // the colour bar's slices
    kGraph = 8,      // the distribution drawing or the scale
    kScroll = 16,    // the scroll bar's figures
    kReadouts = 32,  // Xtxt and the graph's tooltip
    kNoData = 64,    // the no-data swatch
    kCaption = 128,
    kPreview = 256,  // the vision the colours are shown in
  };

  virtual ~EditorView() = default;

  // The stops, numbered from 0 in ascending order of value, and the table last built from them.
  virtual const StopTable& stops() const = 0;
  int rowCount() const { return stops().rowCount(); }
  const ColorTableRow& row(int index) const { return stops().row(index); }
  const LutTable& lutTable() const { return stops().lutTable(); }

  // The data: distinct values with their counts and the range they span.
  virtual const DataRange& range() const = 0;
  float dataMin() const { return range().dataMin(); }
  float dataMax() const { return range().dataMax(); }

  // The colour bar's slices in drawing order, in graph units, with what their last change was.
  virtual const std::vector<BarSlice>& colorBarSlices() const = 0;
  virtual const SlicedBar& colorBar() const = 0;
  // When the operation being reported did no more than move one stop between its neighbours (a drag
  // step): the stop and its value before and after, so a view can redraw around it alone. index is
  // -1 for any other change.
  struct LoneMove {
    int index = -1;
    float from = 0, to = 0;
  };
  virtual const LoneMove& loneMove() const = 0;
  // The objects the interval from stop index to the next colours, those outside the end stops, and
  // all of them.
  virtual double intervalObjects(int index) const = 0;
  virtual double objectsOutside() const = 0;
  virtual double objectTotal() const = 0;

  virtual int32_t noDataColor() const = 0;
  // The vision every colour is shown in; no stored colour changes with it.
  virtual Vision preview() const = 0;
  // The method's bounds kept with the stops the classes were applied as (StopsCommand::replaceStops),
  // by the stops placed for them; undo and redo take them back with the stops. Whether a stop still
  // stands where it was placed is for the reader to check (stopsLegend does): no edit drops them,
  // only new data do.
  virtual const std::vector<StopBound>& keptBounds() const {
    static const std::vector<StopBound> none;
    return none;
  }
};

// The stops replaced as a whole, by a window that proposes a new set of them.
class StopsCommand {
 public:
  virtual ~StopsCommand() = default;
  // Every stop replaced by the table's entries, as one step of the editor's undo. A table of fewer
  // than two entries changes nothing; one whose entries do not convert throws RuntimeError before
  // anything changes. With `bounds` (a classification's, by the stops it placed) they are kept with
  // the stops in that step (EditorView::keptBounds); without, the bounds kept stay as they are.
  virtual void replaceStops(const LutTable& table, std::optional<std::vector<StopBound>> bounds = std::nullopt) = 0;
  // The current table handed to the editor's owner, which keeps it as what "Reset" returns to.
  virtual void sendLutTable() = 0;
  // The classification the stops were just replaced by, as a recipe's text: saved beside a .lut
  // while the stops stay as it placed them.
  virtual void keepClassRecipe(const std::string& text) { (void)text; }
};

// The preview choice, which is no edit.
class PreviewCommand {
 public:
  virtual ~PreviewCommand() = default;
  virtual void setPreview(Vision vision) = 0;
};

// The editor's undo and redo, for a window that offers its keys; false when there was nothing to do.
class UndoCommand {
 public:
  virtual ~UndoCommand() = default;
  virtual bool undo() = 0;
  virtual bool redo() = 0;
};

}  // namespace tintora
