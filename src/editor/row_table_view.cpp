#include "editor/row_table_view.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "controls/color_picker_widget.h"
#include "controls/color_table_row_widget.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
// One arrow step is one row, one page thirteen rows (the frame shows fourteen).
constexpr int kSmallStep = RowScroll::kRowHeight;
constexpr int kLargeStep = 13 * RowScroll::kRowHeight;
constexpr int kBorder = 2;  // the frame's sunken border, in pixels
}  // namespace

RowTableView::RowTableView(LutEditor& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName("RowColContainerSup");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kBorder);
  container_ = new QWidget(this);
  container_->setObjectName("RowColContainer");
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName("VScroll1");
  bar_->setGeometry(twipsRect(2880, 30, 195, 4215).translated(kBorder, kBorder));
  bar_->setSingleStep(kSmallStep);
  bar_->setPageStep(kLargeStep);
  bar_->setFocusPolicy(Qt::StrongFocus);  // a click on the bar ends an edit in a row first
  bar_->hide();
  // Both the finished change and the thumb's tracking move the rows.
  connect(bar_, &QScrollBar::valueChanged, this,
          [this](int value) { runGuarded([&] { model_.VScroll1_Change(value); }); });
  modelChanged(~0u);
}

void RowTableView::modelChanged(unsigned what) {
  if (what & LutEditor::kScroll) {
    const QSignalBlocker block(bar_);
    bar_->setRange(0, model_.scroll().scrollVisible() ? model_.scroll().scrollMax() : 0);
    bar_->setValue(model_.scroll().scrollValue());
    bar_->setVisible(model_.scroll().scrollVisible());
    bar_->raise();
  }
  // A drag step changes its own row's value alone; every other row stays as laid out.
  const LutEditor::LoneMove& move = model_.loneMove();
  if (move.index >= 0 && !(what & (LutEditor::kScroll | LutEditor::kPreview)) && !laying_) {
    if (ColorTableRowWidget* w = widgetOf(move.index)) w->refresh();
    return;
  }
  if (what & (LutEditor::kRows | LutEditor::kScroll | LutEditor::kPreview)) layoutRows();
}

bool RowTableView::eventFilter(QObject* watched, QEvent* event) {
  // Each row tells how many objects its interval colours (the last row, those outside the ends),
  // worked out when the tip is asked for.
  if (event->type() == QEvent::ToolTip) {
    auto* w = static_cast<ColorTableRowWidget*>(watched);
    const int index = w->row() ? w->property("index").toInt() : -1;
    if (index >= 0 && index < model_.rowCount()) {
      const QString text = qText(model_.intervalToolTip(index + 1 < model_.rowCount() ? index : -1));
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, w);
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void RowTableView::layoutRows() {
  if (laying_) {
    again_ = true;
    return;
  }
  laying_ = true;
  do {
    again_ = false;
    layoutOnce();
  } while (again_);
  laying_ = false;
}

void RowTableView::layoutOnce() {
  const int clientTwips = (height() - 2 * kBorder) * 15;
  const int top = model_.scroll().containerTop();
  // The container is as tall as the rows; only its place and the pooled rows are real.
  container_->setGeometry(QRect(kBorder + twips(-15), kBorder + top / 15, twips(3000),
                                std::max(1, RowScroll::containerHeight(model_.rowCount()) / 15)));
  const int first = std::max(0, -top / RowScroll::kRowHeight);
  const int last = std::min(model_.rowCount() - 1, (clientTwips - top - 1) / RowScroll::kRowHeight);
  const int needed = std::max(0, last - first + 1);
  while (static_cast<int>(pool_.size()) < needed) {
    auto* w = new ColorTableRowWidget(container_);
    connect(w, &ColorTableRowWidget::edited, this, [this] { layoutRows(); });
    w->installEventFilter(this);
    pool_.push_back(w);
  }
  // A widget whose row was removed lets go of it without reporting to it.
  for (ColorTableRowWidget* w : pool_) {
    const int index = w->property("index").toInt();
    if (w->row() && !(index >= 0 && index < model_.rowCount() && &model_.row(index) == w->row())) w->drop();
  }
  // Widgets keep their row while it stays in view, so an edit in progress is not moved elsewhere.
  std::vector<char> shown(static_cast<std::size_t>(needed), 0);
  std::vector<ColorTableRowWidget*> spare;
  for (ColorTableRowWidget* w : pool_) {
    const int index = w->row() ? w->property("index").toInt() : -1;
    if (index >= first && index <= last && !shown[static_cast<std::size_t>(index - first)]) {
      shown[static_cast<std::size_t>(index - first)] = 1;
    } else {
      spare.push_back(w);
    }
  }
  for (int i = first; i <= last; ++i) {
    if (shown[static_cast<std::size_t>(i - first)]) continue;
    ColorTableRowWidget* w = spare.back();
    spare.pop_back();
    w->bind(&model_.row(i));
    w->setProperty("index", i);
  }
  for (ColorTableRowWidget* w : spare) {
    w->bind(nullptr);
    w->setProperty("index", -1);
    w->hide();
  }
  for (ColorTableRowWidget* w : pool_) {
    const int index = w->property("index").toInt();
    if (index < 0) continue;
    w->setGeometry(QRect(0, index * RowScroll::kRowHeight / 15, twips(2910), twips(RowScroll::kRowHeight)));
    w->refresh();
    w->swatch()->setPreview(model_.preview());
    w->show();
  }
}

ColorTableRowWidget* RowTableView::widgetOf(int index) const {
  for (ColorTableRowWidget* w : pool_)
    if (w->row() && w->property("index").toInt() == index) return w;
  return nullptr;
}

void RowTableView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  layoutRows();
}

void RowTableView::wheelEvent(QWheelEvent* event) {
  if (!bar_->isVisible()) return;
  const int rows = -event->angleDelta().y() / 120 * 3;
  bar_->setValue(bar_->value() + rows * kSmallStep);
  event->accept();
}

}  // namespace tintora
