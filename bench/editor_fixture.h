#pragma once

// The editor the drag benchmarks and the real-window drag step work on.

#include <QApplication>
#include <algorithm>
#include <vector>

#include "editorwindows/editor_window.h"
#include "host/lut_control_model.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora::bench {

// The values of a ramp of stops whose middle stop stands alone in a gap a quarter of the ramp
// wide, so that a drag can move it by whole pixels between its neighbours.
inline std::vector<float> gappedRamp(int stops) {
  const int middle = stops / 2, gap = std::max(8, stops / 4);
  std::vector<float> values(static_cast<std::size_t>(stops));
  for (int i = 0; i < stops; ++i)
    values[static_cast<std::size_t>(i)] = static_cast<float>(i < middle ? i : i == middle ? i + gap / 2 : i + gap);
  return values;
}

// An editor window over that ramp, the data range spanning it.
struct Editor {
  testing::FakeExit exit;  // the confirming buttons may end the program
  testing::FakeSeparator separator;
  ScopedService<ProgramExit> exitScope{exit};
  ScopedService<DecimalSeparator> separatorScope{separator};
  LUTCtl control;
  EditorWindow window{control.editor()};

  // With everyValue, a data value (and so an object count) on every stop.
  explicit Editor(int stops, bool everyValue = false) {
    const std::vector<float> values = gappedRamp(stops);
    const int n = everyValue ? stops : 2;
    CellTable range(1, n, 1, 2);
    for (int i = 1; i <= n; ++i) {
      range.at(i, 1) = Cell(static_cast<double>(everyValue ? values[static_cast<std::size_t>(i - 1)]
                                                           : (i == 1 ? values.front() : values.back())));
      range.at(i, 2) = Cell(static_cast<double>(1 + i % 7));
    }
    control.SetValues(range, -1, 2);
    LutTable table;
    for (int i = 0; i < stops; ++i)
      table.push_back(LutEntry::stop(values[static_cast<std::size_t>(i)], static_cast<uint8_t>(i % 6),
                                     (i * 2654435761u) & 0xFFFFFF, 0));
    control.editor().SetLutTable(table);
    window.show();
    QApplication::processEvents();
  }
};

}  // namespace tintora::bench
