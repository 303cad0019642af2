/*
 * Collects an editor's object counts and data values and hands them, with its stops, to
 * stopsLegend().
 */
#include "editorwindows/legend_drawing.h"

#include <cmath>

#include "editor/editor_view.h"

namespace tintora {

Legend editorLegend(const EditorView& editor, const LegendOptions& options) {
  StopCounts counts;
  // There is one interval fewer than stops: 4 rows run k from 0 to 2, and no row or one row gives
  // none.
  for (int k = 0; k + 1 < editor.rowCount(); ++k) counts.intervals.push_back(std::llround(editor.intervalObjects(k)));
  counts.outside = std::llround(editor.objectsOutside());
  for (const DataRange::Point& point : editor.range().distribution())
    if (point.count > 0) {
      counts.values.push_back(point.value);
      counts.objects.push_back(point.count);
    }
  LegendOptions withBounds = options;
  if (withBounds.bounds.empty()) withBounds.bounds = editor.keptBounds();
  return stopsLegend(editor.lutTable(), editor.noDataColor(), &counts, withBounds);
}

}  // namespace tintora
