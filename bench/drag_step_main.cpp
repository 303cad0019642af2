// Editor steps in a real window, for bench/editor_drag_step: the editor over 32767 stops (STOPS if
// given) with the middle stop free to move, shown on the platform the environment names (xcb on a
// virtual display). It prints "ready X Y TX TY", the screen points of the middle stop's tab and of
// the details toggle, and the script drives the window with xdotool as a user would:
//
// - a drag (with --details, the details panel open): the script grabs the tab with Shift and the
//   right button and moves the pointer to and fro COUNT + 1 times. A step runs from a mouse move
//   reaching the graph to the end of the last repaint before the next move (the move handled, and
//   the repaints of both windows with their flush to the display); every step must have moved the
//   stop.
// - --open: the script clicks the toggle COUNT times to open the panel, and again to close it. A step
//   runs from the press on the toggle (the X event that carries it) to the end of the panel's first
//   frame, so building the panel counts; every step must have shown it.
//
// It prints the steps' min, median and 90th percentile in milliseconds, and ends.
//
// - --plain: the reference, the plain Qt program a user would write for the same step: a window of
//   the editor's size with widgets where the editor has its graph, colour bar and the middle stop's
//   row; a move of the pointer over the graph moves a tab there, repaints the graph and the bar
//   whole (the tab, and the bar's two colours split at it) and sets the row's value text. Timed as
//   the drag is, and every step must have moved the tab.
//
//   tintora_drag_step [--details | --open | --plain] COUNT [STOPS]
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/graph_view.h"
#include "editor_fixture.h"
#include "editorwindows/details_panel_window.h"

namespace {

bool isFrame(const QEvent* event) {
  return event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
}

class TimedApplication : public QApplication {
 public:
  TimedApplication(int& argc, char** argv) : QApplication(argc, argv) { clock_.start(); }

  bool opening = false;  // time the panel's openings instead of the drag
  QWidget* graph = nullptr;
  QWidget* toggle = nullptr;
  std::function<QWidget*()> findPanel;  // the panel is built at its first opening
  QWidget* panel() {
    if (!panel_) panel_ = findPanel();
    return panel_;
  }
  std::vector<double> steps;
  int unmoved = 0;
  std::function<float()> watched;  // the grabbed stop's value
  std::function<bool()> grabbed;

  bool notify(QObject* receiver, QEvent* event) override {
    const bool outermost = depth_++ == 0;
    if (outermost) outerStart_ = clock_.nsecsElapsed();
    // A window's event reaches the widget inside the window's own event.
    if (!opening && event->type() == QEvent::MouseMove && receiver == graph) beginMove();
    if (opening && event->type() == QEvent::MouseButtonPress && receiver == toggle &&
        !(panel() && panel()->isVisible())) {
      open_ = true;
      start_ = outerStart_;
    }
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    if (outermost && open_ && (isFrame(event) || event->type() == QEvent::MouseMove)) {
      lastEnd_ = clock_.nsecsElapsed();
      // The panel's first frame ends the opening.
      if (opening && isFrame(event) && panel() && receiver == panel()->windowHandle()) {
        steps.push_back((lastEnd_ - start_) / 1e6);
        if (!panel()->isVisible()) ++unmoved;
        open_ = false;
      }
    }
    return handled;
  }

 private:
  // Ends the step of the move before, and starts this move's while a stop is grabbed.
  void beginMove() {
    if (open_) {
      steps.push_back((lastEnd_ - start_) / 1e6);
      if (watched() == before_) ++unmoved;
    }
    open_ = grabbed();
    start_ = lastEnd_ = outerStart_;
    before_ = watched();
  }

  QWidget* panel_ = nullptr;
  QElapsedTimer clock_;
  qint64 start_ = 0, lastEnd_ = 0, outerStart_ = 0;
  float before_ = 0;
  bool open_ = false;
  int depth_ = 0;
};

// The reference's graph and bar: a tab at the pointer, the bar's colours split at it.
class PlainGraph : public QWidget {
 public:
  PlainGraph(QWidget* parent, QWidget* bar, QLineEdit* row) : QWidget(parent), bar_(bar), row_(row) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  double x = 0;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    x = event->position().x();
    row_->setText(QString::number(x * 0.25, 'f', 2));
    update();
    bar_->update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(224, 224, 224));
    p.fillRect(QRectF(x - 2.5, 8, 5, 151), QColor(0, 90, 200));
  }

 private:
  QWidget* bar_;
  QLineEdit* row_;
};

class PlainBar : public QWidget {
 public:
  PlainBar(QWidget* parent, const PlainGraph*& graph) : QWidget(parent), graph_(graph) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const double split = graph_->x;
    p.fillRect(QRectF(0, 0, split, height()), QColor(200, 40, 40));
    p.fillRect(QRectF(split, 0, width() - split, height()), QColor(40, 40, 200));
  }

 private:
  const PlainGraph*& graph_;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * (v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool details = argc > arg && std::strcmp(argv[arg], "--details") == 0;
  const bool opening = argc > arg && std::strcmp(argv[arg], "--open") == 0;
  const bool plain = argc > arg && std::strcmp(argv[arg], "--plain") == 0;
  if (details || opening || plain) ++arg;
  if (argc <= arg) {
    std::fprintf(stderr, "usage: tintora_drag_step [--details | --open | --plain] COUNT [STOPS]\n");
    return 2;
  }
  const int count = std::stoi(argv[arg]);
  const int stops = argc > arg + 1 ? std::stoi(argv[arg + 1]) : 32767;
  int qtArgc = 1;
  TimedApplication app(qtArgc, argv);
  tintora::bench::Editor e(stops, details || opening);
  tintora::LutEditor& editor = e.control.editor();
  const int middle = editor.rowCount() / 2;
  if (details) e.window.toggleDetails();
  app.opening = opening;
  app.graph = e.window.graph();
  // The reference stands where the editor stood, its widgets over the editor's.
  QWidget plainWindow;
  const PlainGraph* plainGraph = nullptr;
  if (plain) {
    plainWindow.setGeometry(e.window.geometry());
    const auto placed = [&](QWidget* w, const QWidget* over) {
      w->setGeometry(QRect(over->mapTo(&e.window, QPoint(0, 0)), over->size()));
      return w;
    };
    auto* bar = placed(new PlainBar(&plainWindow, plainGraph), e.window.findChild<QWidget*>("ColorBar"));
    auto* row = static_cast<QLineEdit*>(placed(new QLineEdit(&plainWindow), e.window.findChild<QWidget*>("txtValue")));
    auto* graph = static_cast<PlainGraph*>(placed(new PlainGraph(&plainWindow, bar, row), app.graph));
    plainGraph = graph;
    e.window.hide();
    plainWindow.show();
    app.graph = graph;
    app.watched = [graph] { return static_cast<float>(graph->x); };
    app.grabbed = [] { return true; };
  }
  if (details)
    app.findPanel = [&] { return static_cast<QWidget*>(e.window.details()); };
  else
    app.findPanel = [&] {
      return static_cast<QWidget*>(
          e.window.findChild<tintora::DetailsPanelWindow*>(QString(), Qt::FindDirectChildrenOnly));
    };
  app.toggle = e.window.findChild<QWidget*>("DetailsToggle");
  if (!plain) {
    app.watched = [&] { return editor.row(middle).GetValue(); };
    app.grabbed = [&] { return editor.dragIndex() == middle; };
  }
  QTimer::singleShot(500, [&] {
    const QPoint at = e.window.graph()->mapTo(&e.window, e.window.graph()->tabRect(middle).center().toPoint()) +
                      (plain ? plainWindow : static_cast<QWidget&>(e.window)).mapToGlobal(QPoint(0, 0));
    const QPoint button = app.toggle->mapToGlobal(app.toggle->rect().center());
    std::printf("ready %d %d %d %d\n", at.x(), at.y(), button.x(), button.y());
    std::fflush(stdout);
  });
  // Until COUNT steps have been timed, or for 60 s at most. (exit, not quit: quitting asks the
  // windows to close, which the editor refuses.)
  QTimer done;
  done.setSingleShot(true);
  QObject::connect(&done, &QTimer::timeout, &app, [] { QCoreApplication::exit(0); });
  done.start(60000);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (static_cast<int>(app.steps.size()) >= count) QCoreApplication::exit(0);
  });
  poll.start(50);
  app.exec();
  if (!opening && !plain && editor.dragIndex() != middle) std::printf("the middle stop was not grabbed\n");
  if (app.steps.size() < 2) {
    std::printf("only %zu steps were timed\n", app.steps.size());
    return 1;
  }
  std::printf("steps %zu, unmoved %d, first %.2f ms, min %.2f ms, median %.2f ms, p90 %.2f ms\n", app.steps.size(),
              app.unmoved, app.steps.front(), percentile(app.steps, 0), percentile(app.steps, 0.5),
              percentile(app.steps, 0.9));
  return app.unmoved == 0 && (opening || plain || editor.dragIndex() == middle) ? 0 : 1;
}
