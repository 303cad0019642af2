#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include "editor/color_bar_view.h"
#include "editor/details_panel_window.h"
#include "editor/editor_window.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "host/lut_control_model.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora {
namespace {

// The values of a ramp of stops whose middle stop stands alone in a gap a quarter of the ramp
// wide, so that a drag can move it by whole pixels between its neighbours.
std::vector<float> gappedRamp(int stops) {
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

void sendMove(GraphView* graph, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, graph->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(graph, &move);
}

// A grabbed middle stop following the mouse to and fro by ten pixels, each move checked to have moved
// it; before timing, the two places are checked to paint the colour bar (and the panel's previews,
// when open) differently.
class Drag {
 public:
  Drag(Editor& e, benchmark::State& state) : e_(e), state_(state) {
    LutEditor& editor = e.control.editor();
    middle_ = editor.rowCount() / 2;
    editor.GraphColorTab_MouseDown(middle_, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
    px_ = e.window.graph()->tabRect(middle_).center().x();
    const std::vector<QImage> one = pictureAt(0), other = pictureAt(1);
    for (std::size_t k = 0; k < one.size(); ++k)
      if (one[k] == other[k]) state.SkipWithError(k == 0 ? "the drag leaves the colour bar as it was"
                                                         : "the drag leaves the details panel as it was");
  }
  // One move; false (the benchmark told) when the stop stayed where it was.
  bool move() {
    const float before = e_.control.editor().row(middle_).GetValue();
    sendMove(e_.window.graph(), QPointF(px_ + (step_++ % 2 ? 10 : -10), 80));
    if (e_.control.editor().row(middle_).GetValue() != before) return true;
    state_.SkipWithError("the grabbed stop did not move");
    return false;
  }

 private:
  // The colour bar, and the details panel when open, with the stop moved to one side.
  std::vector<QImage> pictureAt(int side) {
    sendMove(e_.window.graph(), QPointF(px_ + (side ? 10 : -10), 80));
    QApplication::processEvents();
    std::vector<QImage> pictures{e_.window.colorBar()->grab().toImage()};
    if (e_.window.details()->isVisible()) pictures.push_back(e_.window.details()->grab().toImage());
    return pictures;
  }

  Editor& e_;
  benchmark::State& state_;
  int middle_ = 0;
  double px_ = 0;
  int step_ = 0;
};

// A grabbed stop following the mouse: the move handled and the window repainted (graph with its
// tabs, colour bar, rows in view), as one frame.
void BM_DragFrame(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)));
  Drag drag(e, state);
  QPixmap frame(e.window.size());
  for (auto _ : state) {
    if (!drag.move()) break;
    e.window.render(&frame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragFrame)->Arg(3)->Arg(32767)->Unit(benchmark::kMillisecond);

// The same frame with the details panel open over values with a stop each: the counts of every
// interval in its table, its previews and profile repainted too (the warnings wait for a pause in
// the drag).
void BM_DragFrameWithDetails(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)), true);
  e.window.toggleDetails();
  QApplication::processEvents();
  Drag drag(e, state);
  QPixmap frame(e.window.size());
  QPixmap panel(e.window.details()->size());
  for (auto _ : state) {
    if (!drag.move()) break;
    QApplication::processEvents();  // the panel follows once per pass of the event loop
    e.window.render(&frame);
    e.window.details()->render(&panel);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragFrameWithDetails)->Arg(3)->Arg(32767)->Unit(benchmark::kMillisecond);

// Scrolling the rows by one page, with the window repainted.
void BM_ScrollFrame(benchmark::State& state) {
  Editor e(32767);
  QScrollBar* bar = e.window.rows()->scrollBar();
  QPixmap frame(e.window.size());
  int value = 0;
  for (auto _ : state) {
    value = (value + bar->pageStep()) % bar->maximum();
    bar->setValue(value);
    if (e.control.editor().scroll().scrollValue() != value) {
      state.SkipWithError("the rows did not scroll");
      break;
    }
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
