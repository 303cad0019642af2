// The drag step in a real window, for bench/editor_drag_step: the editor over 32767 stops (STOPS if
// given) with the middle stop free to move, shown on the platform the environment names (xcb on a
// virtual display). It prints "ready X Y", the screen point of the middle stop's tab; the script then
// grabs it with Shift and the right button and moves it to and fro. A step runs from a
// mouse move reaching the graph to the end of the last repaint before the next move (the move
// handled, and the repaints of both windows with their flush to the display); each step is checked to have moved
// the stop. The script moves the pointer MOVES + 1 times. It prints the steps' min, median and 90th percentile in
// milliseconds, and ends.
//
//   tintora_drag_step [--details] MOVES [STOPS]
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/details_panel_window.h"
#include "editor/graph_view.h"
#include "editor_fixture.h"

namespace {

class TimedApplication : public QApplication {
 public:
  TimedApplication(int& argc, char** argv) : QApplication(argc, argv) { clock_.start(); }

  tintora::GraphView* graph = nullptr;
  std::vector<double> steps;
  int unmoved = 0;
  std::function<float()> watched;  // the grabbed stop's value
  std::function<bool()> grabbed;

  bool notify(QObject* receiver, QEvent* event) override {
    const bool outermost = depth_++ == 0;
    if (outermost) outerStart_ = clock_.nsecsElapsed();
    // The window's move reaches the graph inside the window's own event.
    if (event->type() == QEvent::MouseMove && receiver == graph) closeStep(grabbed());
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    // The step's frame is done when the last repaint it caused is on the display.
    if (outermost && open_ && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::MouseMove))
      lastEnd_ = clock_.nsecsElapsed();
    return handled;
  }
  // Ends the step under way, and with next, starts one at this moment.
  void closeStep(bool next) {
    if (open_ && next) {
      steps.push_back((lastEnd_ - start_) / 1e6);
      if (watched() == before_) ++unmoved;
    }
    open_ = next;
    if (!next) return;
    start_ = lastEnd_ = outerStart_;
    before_ = watched();
  }

 private:
  QElapsedTimer clock_;
  qint64 start_ = 0, lastEnd_ = 0, outerStart_ = 0;
  float before_ = 0;
  bool open_ = false;
  int depth_ = 0;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * (v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool details = argc > arg && std::strcmp(argv[arg], "--details") == 0;
  if (details) ++arg;
  if (argc <= arg) {
    std::fprintf(stderr, "usage: tintora_drag_step [--details] MOVES [STOPS]\n");
    return 2;
  }
  const int moves = std::stoi(argv[arg]);
  const int stops = argc > arg + 1 ? std::stoi(argv[arg + 1]) : 32767;
  int qtArgc = 1;
  TimedApplication app(qtArgc, argv);
  tintora::bench::Editor e(stops, details);
  tintora::LutEditor& editor = e.control.editor();
  const int middle = editor.rowCount() / 2;
  if (details) e.window.toggleDetails();
  app.graph = e.window.graph();
  app.watched = [&] { return editor.row(middle).GetValue(); };
  app.grabbed = [&] { return editor.dragIndex() == middle; };
  QTimer::singleShot(500, [&] {
    const QPoint at = app.graph->mapToGlobal(app.graph->tabRect(middle).center().toPoint());
    std::printf("ready %d %d\n", at.x(), at.y());
    std::fflush(stdout);
  });
  // Until the steps of every move but the last have been timed, or for 30 s at most.
  QTimer done;
  done.setSingleShot(true);
  // exit, not quit: quitting asks the windows to close, which the editor refuses.
  QObject::connect(&done, &QTimer::timeout, &app, [] { QCoreApplication::exit(0); });
  done.start(30000);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (static_cast<int>(app.steps.size()) >= moves) QCoreApplication::exit(0);
  });
  poll.start(50);
  app.exec();
  if (editor.dragIndex() != middle) std::printf("the middle stop was not grabbed\n");
  // A step ends where the next move begins: the last move's step is left out, as it would also
  // hold the checks that follow the pause.
  if (app.steps.size() < 2) {
    std::printf("only %zu moves arrived\n", app.steps.size());
    return 1;
  }
  std::printf("steps %zu, unmoved %d, min %.2f ms, median %.2f ms, p90 %.2f ms\n", app.steps.size(), app.unmoved,
              percentile(app.steps, 0), percentile(app.steps, 0.5), percentile(app.steps, 0.9));
  return app.unmoved == 0 && editor.dragIndex() == middle ? 0 : 1;
}
