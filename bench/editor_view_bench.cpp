#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "editor/color_bar_view.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "editor_fixture.h"
#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window.h"
#include "host/lut_control_model.h"
#include "support/fakes.h"
#include "util/services.h"

namespace tintora {
namespace {
using bench::Editor;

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
      if (one[k] == other[k])
        state.SkipWithError(k == 0 ? "the drag leaves the colour bar as it was"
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

// Opening the details panel over 32767 values with a stop each, up to its first frame on screen.
void BM_OpenDetails(benchmark::State& state) {
  Editor e(static_cast<int>(state.range(0)), true);
  DetailsPanelWindow* details = e.window.details();
  for (auto _ : state) {
    e.window.toggleDetails();
    QApplication::processEvents();  // shown and painted
    state.PauseTiming();
    if (!details->isVisible()) {
      state.SkipWithError("the panel did not open");
      break;
    }
    e.window.toggleDetails();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDetails)->Arg(3)->Arg(32767)->Unit(benchmark::kMillisecond);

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
