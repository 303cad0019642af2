#pragma once

#include "legend/legend.h"

namespace tintora {

class LutEditor;

// The editor's legend: its stops with the objects each interval colours, and the objects outside
// the end stops when there are any. `style` writes the labels' and the counts' numbers.
Legend editorLegend(const LutEditor& editor, const NumberStyle& style = {});

}  // namespace tintora
