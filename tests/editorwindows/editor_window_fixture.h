/*
 * Opens an editor window over a LUT control's own editor and waits until it is exposed, so that
 * tests can send it clicks and keys. The helpers turn values into widget points and back through
 * the graph's current layout, and find a row's value box. Fakes take the place of the services and
 * colour dialogs.
 */
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "controls/color_table_row_widget.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "editorwindows/editor_window.h"
#include "host/lut_control_model.h"
#include "support/colour_dialog_fakes.h"
#include "support/fakes.h"

namespace tintora::testing {

// The editor window over the default LUT (0 black to 200 white), shown offscreen.
struct EditorWindowFixture : ::testing::Test {
  // Built from the top down and destroyed from the bottom up: the window goes before the control
  // whose editor it shows.
  FakeServices services;
  ScopedColourDialogs colours;
  LUTCtl control;
  LutEditor& editor = control.editor();
  EditorWindow window{editor};
  GraphView* graph = nullptr;

  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    graph = window.findChild<GraphView*>("Graph");
    ASSERT_NE(graph, nullptr) << "the editor needs a widget named Graph";
  }
  // 40 values from 0.01 to 0.40, their counts 1 to 9 over and over.
  void hundredthsData() {
    CellTable pairs(1, 40, 1, 2);
    for (int i = 1; i <= 40; ++i) {
      pairs.at(i, 1) = Cell(i * 0.01);
      // i = 1 gives 2, i = 8 gives 9, i = 9 starts again at 1.
      pairs.at(i, 2) = Cell(static_cast<double>(i % 9 + 1));
    }
    control.SetValues(pairs, -1, 2);
  }
  // The widget point over a value, below the tabs' tops.
  QPoint pointAt(double value, double y = 100) const {
    // The layout counts from the contents' left edge, hence the offset that valueAtPoint takes off
    // again.
    return QPoint(static_cast<int>(graph->layout().pixelX(value)) + graph->contentsRect().left(), static_cast<int>(y));
  }
  float valueAtPoint(QPoint p) const {
    return static_cast<float>(graph->layout().valueAt(p.x() - graph->contentsRect().left()));
  }
  QPoint tabCenter(int index) const { return graph->tabRect(index).center().toPoint(); }
  QLineEdit* valueBox(int row) const {
    ColorTableRowWidget* w = window.rows()->widgetOf(row);
    return w ? w->valueBox() : nullptr;
  }
};

}  // namespace tintora::testing
