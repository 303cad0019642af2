#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "editor/graph_view.h"
#include "editorwindows/classes_window.h"
#include "editorwindows/editor_window.h"
#include "host/lut_control_model.h"
#include "support/fakes.h"
#include "util/services.h"

// The program's main() is editor_view_bench.cpp's.
namespace tintora {
namespace {

// The Classes window open over 32767 distinct skewed values.
struct ClassesOpen {
  testing::FakeExit exit;
  testing::FakeSeparator separator;
  ScopedService<ProgramExit> exitScope{exit};
  ScopedService<DecimalSeparator> separatorScope{separator};
  LUTCtl control;
  EditorWindow window{control.editor()};

  ClassesOpen() {
    CellTable pairs(1, 32767, 1, 2);
    for (int i = 1; i <= 32767; ++i) {
      pairs.at(i, 1) = Cell(i * i * 0.001);
      pairs.at(i, 2) = Cell(static_cast<double>(1 + i % 7));
    }
    control.SetValues(pairs, -1, 2);
    window.show();
    window.openClasses();
    QApplication::processEvents();
  }
};

// The frames of one change in the Classes window: the change and its repaint of the editor and the
// window, then (natural breaks the window's table does not hold yet, worked out away from the
// window) each pass of the event loop until the classes arrive, the arrival repainted. Returns the
// longest frame in milliseconds; the waits between the passes are no frames.
template <class Change>
double changeFrames(ClassesOpen& c, const Change& change, int& frames) {
  ClassesWindow* classes = c.window.classes();
  QPixmap editorFrame(c.window.size()), classesFrame(classes->size());
  QElapsedTimer clock;
  clock.start();
  change();
  c.window.render(&editorFrame);
  classes->render(&classesFrame);
  double longest = clock.nsecsElapsed() / 1e6;
  ++frames;
  while (classes->breaksPending()) {
    QThread::usleep(100);
    clock.restart();
    QCoreApplication::processEvents();
    if (!classes->breaksPending()) {
      c.window.render(&editorFrame);
      classes->render(&classesFrame);
    }
    longest = std::max(longest, clock.nsecsElapsed() / 1e6);
    ++frames;
  }
  return longest;
}

void checkProposed(ClassesOpen& c, int classCount) {
  ClassesWindow* classes = c.window.classes();
  if (c.window.graph()->proposedBounds().empty() || !classes->proposal().canApply())
    throw std::runtime_error("the change proposed no classes: " + (classes->proposal().messages().empty()
                                                                       ? std::string()
                                                                       : classes->proposal().messages().front()));
  if (classCount > 0 && classes->proposal().classification().classCount() != classCount)
    throw std::runtime_error("the classes shown are not those asked for");
}

// A change in the Classes window for each method, timed by its longest frame (the change proposed,
// the table and fit shown, the proposed lines in the graph, the editor and the window repainted):
// for the methods that take one, k steps 5, 9, 15, 5 over and over; for the others, the method
// changes to equal intervals and back. The window keeps its natural-breaks table, so after the first
// round k is a lookup (BM_ClassesFirstNaturalBreaks times the first round).
void BM_ClassesChangeFrame(benchmark::State& state) {
  ClassesOpen c;
  const auto method = static_cast<ClassMethod>(state.range(0));
  ClassesWindow* classes = c.window.classes();
  auto* list = classes->findChild<QComboBox*>("Method");
  auto* count = classes->findChild<QSpinBox*>("ClassCount");
  classes->findChild<QLineEdit*>("Width")->setText("100000");  // 11 fixed classes over 0 to 1073741
  int frames = 0;
  changeFrames(
      c, [&] { list->setCurrentIndex(list->findData(static_cast<int>(method))); }, frames);
  const int other =
      list->findData(static_cast<int>(method == ClassMethod::Equal ? ClassMethod::Quantile : ClassMethod::Equal));
  const bool takesK = methodTakes(method, MethodInput::ClassCount);
  constexpr int kSteps[] = {5, 9, 15, 5};
  int i = 0;
  double longest = 0;
  frames = 0;
  for (auto _ : state) {
    const int step = i++;
    const double frame = changeFrames(
        c,
        [&] {
          if (takesK)
            count->setValue(kSteps[step % 4]);
          else
            list->setCurrentIndex(step % 2 ? other : list->findData(static_cast<int>(method)));
        },
        frames);
    longest = std::max(longest, frame);
    state.SetIterationTime(frame / 1e3);
  }
  checkProposed(c,
                takesK && method != ClassMethod::Geometric && method != ClassMethod::Pretty ? kSteps[(i - 1) % 4] : 0);
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames_per_change"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.SetLabel(methodName(method));
}
BENCHMARK(BM_ClassesChangeFrame)
    ->DenseRange(static_cast<int>(ClassMethod::Equal), static_cast<int>(ClassMethod::Geometric))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first round of natural breaks in a window just opened: k 5, 9, 15, 5, the table extended away
// from the window at each step up; timed by the longest frame of the round.
void BM_ClassesFirstNaturalBreaks(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    ClassesOpen c;
    ClassesWindow* classes = c.window.classes();
    auto* list = classes->findChild<QComboBox*>("Method");
    auto* count = classes->findChild<QSpinBox*>("ClassCount");
    count->setValue(5);
    int frames = 0;
    double round = changeFrames(
        c, [&] { list->setCurrentIndex(list->findData(static_cast<int>(ClassMethod::Jenks))); }, frames);
    for (int k : {9, 15, 5})
      round = std::max(round, changeFrames(
                                  c, [&] { count->setValue(k); }, frames));
    checkProposed(c, 5);
    longest = std::max(longest, round);
    state.SetIterationTime(round / 1e3);
  }
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_ClassesFirstNaturalBreaks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of dragging a middle stop with the Classes window open (natural breaks, 5 classes): the
// end stops stay, so the classes are not proposed again; the editor and the window repainted.
void BM_ClassesDragFrame(benchmark::State& state) {
  ClassesOpen c;
  LutEditor& editor = c.control.editor();
  ClassesWindow* classes = c.window.classes();
  auto* list = classes->findChild<QComboBox*>("Method");
  list->setCurrentIndex(list->findData(static_cast<int>(ClassMethod::Jenks)));
  classes->findChild<QSpinBox*>("ClassCount")->setValue(5);
  const float low = editor.row(0).GetValue(), high = editor.row(editor.rowCount() - 1).GetValue();
  const float base = low + (high - low) / 3;
  editor.Graph_MouseUp(LutEditor::kLeftButton, 0, base, 1);
  int middle = 1;
  while (middle + 1 < editor.rowCount() && editor.row(middle).GetValue() != base) ++middle;
  editor.GraphColorTab_MouseDown(middle, LutEditor::kRightButton, LutEditor::kShift, 0, 0);
  const float step = std::min(base - editor.row(middle - 1).GetValue(), editor.row(middle + 1).GetValue() - base) / 10;
  const std::vector<float> proposed = classes->proposal().stops();
  QPixmap editorFrame(c.window.size()), classesFrame(classes->size());
  int i = 0;
  for (auto _ : state) {
    const float x = base + step * static_cast<float>(i++ % 8 - 4);
    editor.Graph_MouseMove(0, 0, x, 1);
    if (editor.row(middle).GetValue() != x) {
      state.SkipWithError("the grabbed stop did not move");
      break;
    }
    c.window.render(&editorFrame);
    classes->render(&classesFrame);
  }
  if (proposed.empty() || classes->proposal().stops() != proposed)
    throw std::runtime_error("the drag changed the proposed classes");
}
BENCHMARK(BM_ClassesDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintora
