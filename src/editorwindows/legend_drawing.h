#pragma once

#include "legend/legend.h"

namespace tintora {

class EditorView;

// The editor's legend: its stops with the objects each interval colours, the objects outside the
// end stops when there are any, and its data's values, made as `options` say (stopsLegend), labelled
// by the bounds the editor kept with the stops (EditorView::keptBounds) unless `options` give some.
Legend editorLegend(const EditorView& editor, const LegendOptions& options = {});

}  // namespace tintora
