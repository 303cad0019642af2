#pragma once

#include "legend/legend.h"

namespace tintora {

class LutEditor;

// The editor's legend: its stops with the objects each interval colours, and the objects outside
// the end stops when there are any, made as `options` say (stopsLegend).
Legend editorLegend(const LutEditor& editor, const LegendOptions& options = {});

}  // namespace tintora
