#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

#include "editor/editor_window.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "host/lut_control_model.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora {
namespace {

// An editor window over a ramp of stops whose data range spans them.
struct Editor {
  testing::FakeExit exit;  // the confirming buttons may end the program
  testing::FakeSeparator separator;
  ScopedService<ProgramExit> exitScope{exit};
  ScopedService<DecimalSeparator> separatorScope{separator};
  LUTCtl control;
  EditorWindow window{control.editor()};

  explicit Editor(int stops) {
    CellTable range(1, 2, 1, 2);
    range.at(1, 1) = Cell(0.0);
    range.at(1, 2) = Cell(1.0);
    range.at(2, 1) = Cell(static_cast<double>(stops - 1));
    range.at(2, 2) = Cell(1.0);
    control.SetValues(range, -1, 2);
    LutTable table;
    for (int i = 0; i < stops; ++i)
      table.push_back(
          LutEntry::stop(static_cast<float>(i), static_cast<uint8_t>(i % 6), (i * 2654435761u) & 0xFFFFFF, 0));
    control.editor().SetLutTable(table);
    window.show();
    QApplication::processEvents();
  }
};

void sendMove(GraphView* graph, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, graph->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(graph, &move);
}

// A grabbed stop following the mouse: the move handled and the window repainted (graph with its
// tabs, colour bar, rows in view), as one frame.
void BM_DragFrame(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)));
  LutEditor& editor = e.control.editor();
  GraphView* graph = e.window.graph();
  const int middle = editor.rowCount() / 2;
  editor.GraphColorTab_MouseDown(middle, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
  const double px = graph->tabRect(middle).center().x();
  QPixmap frame(e.window.size());
  int i = 0;
  for (auto _ : state) {
    sendMove(graph, QPointF(px + (i++ % 2 ? 0.3 : -0.3), 80));
    e.window.render(&frame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragFrame)->Arg(3)->Arg(32767)->Unit(benchmark::kMillisecond);

// Scrolling the rows by one page, with the window repainted.
void BM_ScrollFrame(benchmark::State& state) {
  Editor e(32767);
  QScrollBar* bar = e.window.rows()->scrollBar();
  QPixmap frame(e.window.size());
  int value = 0;
  for (auto _ : state) {
    value = (value + bar->pageStep()) % bar->maximum();
    bar->setValue(value);
    e.window.render(&frame);
  }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
