#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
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

// A frame of changing the method (or, for the methods that take one, k between 5 and 6): the
// classes proposed again, their table and fit shown, the proposed lines in the graph, and the editor
// and the Classes window repainted.
void BM_ClassesChangeFrame(benchmark::State& state) {
  ClassesOpen c;
  const auto method = static_cast<ClassMethod>(state.range(0));
  ClassesWindow* classes = c.window.classes();
  auto* list = classes->findChild<QComboBox*>("Method");
  auto* count = classes->findChild<QSpinBox*>("ClassCount");
  classes->findChild<QLineEdit*>("Width")->setText("100000");  // 11 fixed classes over 0 to 1073741
  list->setCurrentIndex(list->findData(static_cast<int>(method)));
  const int other =
      list->findData(static_cast<int>(method == ClassMethod::Equal ? ClassMethod::Quantile : ClassMethod::Equal));
  QPixmap editorFrame(c.window.size()), classesFrame(classes->size());
  int i = 0;
  for (auto _ : state) {
    if (methodTakes(method, MethodInput::ClassCount))
      count->setValue(5 + i++ % 2);
    else
      list->setCurrentIndex(i++ % 2 ? other : list->findData(static_cast<int>(method)));
    c.window.render(&editorFrame);
    classes->render(&classesFrame);
  }
  if (c.window.graph()->proposedBounds().empty() || !classes->proposal().canApply())
    throw std::runtime_error("the change proposed no classes: " + (classes->proposal().messages().empty()
                                                                       ? std::string()
                                                                       : classes->proposal().messages().front()));
  state.SetLabel(methodName(method));
}
BENCHMARK(BM_ClassesChangeFrame)
    ->DenseRange(static_cast<int>(ClassMethod::Equal), static_cast<int>(ClassMethod::Geometric))
    ->Unit(benchmark::kMillisecond);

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
