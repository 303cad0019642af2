/*
 * Turns Qt mouse, keyboard, focus and tooltip events on the graph into calls on the LutEditor, and
 * tracks what has to be redrawn. A widget position is shifted by the frame into client
 * coordinates, and a layout computed anew from the current range and size turns it into a value
 * and a count for the editor. Changes come back through modelChanged, which marks cached drawing
 * stale and repaints the whole graph or one strip. A press leaves its target in pressTab_,
 * pressOnGraph_ or boundDrag_, and the moves and the release that follow are routed by it.
 */
#include "editor/graph_view.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/legend_numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
// For the one button an event is about; buttons the editor has no code for become 0.
int buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return LutEditor::kLeftButton;
    case Qt::RightButton: return LutEditor::kRightButton;
    case Qt::MiddleButton: return LutEditor::kMiddleButton;
    default: return 0;
  }
}
// For the set of buttons held during a move: left and right together give both bits.
int buttonsOf(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? LutEditor::kLeftButton : 0) |
         (buttons & Qt::RightButton ? LutEditor::kRightButton : 0) |
         (buttons & Qt::MiddleButton ? LutEditor::kMiddleButton : 0);
}
int shiftOf(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? LutEditor::kShift : 0) |
         (modifiers & Qt::ControlModifier ? LutEditor::kCtrl : 0) | (modifiers & Qt::AltModifier ? LutEditor::kAlt : 0);
}
}  // namespace

GraphView::GraphView(LutEditor& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName("Graph");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  // Moves must arrive with no button held too, or the pointer shape would not follow the tabs on
  // hover.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background, so painting has to cover the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

GraphLayout GraphView::layout() const {
  const QRect client = contentsRect();
  // Nothing is cached: the result holds for the range, size, screen ratio and axis of this moment.
  // Handlers take one copy before they call the editor, which may change the range.
  return editorLayout(model_.range(), client.width(), client.height(), devicePixelRatioF(), logAxis_);
}

void GraphView::setLogAxis(bool on) {
  if (on == logAxis_) return;
  logAxis_ = on;
  distributionStale_ = true;
  // Tab places in pixels depend on the axis, so their order has to be worked out again.
  ascendingStale_ = true;
  update();
  // Sends the axis the layout really uses, which can differ from the flag just stored.
  emit logAxisChanged(logAxis());
}

QRectF GraphView::tabRect(int index) const {
  const GraphLayout::Rect r = layout().tabRect(model_.stops().tabs().at(static_cast<std::size_t>(index)).center);
  return QRectF(r.left, r.top, r.width, r.height).translated(contentsRect().topLeft());
}

QPointF GraphView::clientPoint(const QPointF& p) const {
  return p - QPointF(contentsRect().topLeft());
}

int GraphView::tabAt(const QPointF& p) const {
  const QPointF c = clientPoint(p);
  // Points on the frame hit no tab, even where the layout's arithmetic would find one.
  if (!contentsRect().contains(p.toPoint())) return -1;
  return layout().tabAt(model_.stops().tabs(), c.x(), c.y());
}

bool GraphView::histogramByDefault() const {
  // The floor of 1 keeps a width of zero or less from turning into a huge unsigned number. At 600
  // columns, 600 distinct values still give dots and 601 the histogram.
  return model_.range().distribution().size() > static_cast<std::size_t>(std::max(contentsRect().width(), 1));
}

void GraphView::setHistogram(bool on) {
  // Turning it off is a choice as well: from here on the default no longer decides.
  histogramChosen_ = on;
  checkHistogramDefault();
}

// Redraws and says so when what the graph shows changes between the dots and the histogram.
void GraphView::checkHistogramDefault() {
  const bool shown = histogram();
  if (shown == histogramShown_) return;
  histogramShown_ = shown;
  distributionStale_ = true;
  update();
  emit histogramShown(shown);
}

void GraphView::setProposedBounds(std::vector<float> bounds) {
  proposedBounds_ = std::move(bounds);
  update();
}

void GraphView::modelChanged(unsigned what) {
  if (what & LutEditor::kGraph) {
    distributionStale_ = true;
    checkHistogramDefault();
  }
  const LutEditor::LoneMove& move = model_.loneMove();
  // A lone move repaints just the strip between the two places. With new data or a preview, more
  // than that strip may differ, so those take the full repaint below.
  if (move.index >= 0 && !(what & (LutEditor::kGraph | LutEditor::kPreview))) {
    update(movedArea(move));
  } else if (what & (LutEditor::kGraph | LutEditor::kTabs | LutEditor::kPreview)) {
    ascendingStale_ = true;
    update();
  }
  if (what & LutEditor::kReadouts) setToolTip(qText(model_.graphToolTip()));
}

QRect GraphView::movedArea(const LutEditor::LoneMove& move) const {
  const GraphLayout l = layout();
  const double from = l.tabRect(move.from).left, to = l.tabRect(move.to).left;
  // Over the histogram the stop is also a class bound the graph's height.
  const bool bound = histogram();
  // Left edges at 100 and 140 give the columns from 97 to 143 plus a tab's width, whichever way
  // the stop moved. Rounding outward then keeps partly covered pixels in the area.
  const QRectF area(QPointF(std::min(from, to) - 3, bound ? 0 : GraphLayout::kTabTop - 1),
                    QPointF(std::max(from, to) + GraphLayout::kTabWidth + 3,
                            bound ? contentsRect().height() : GraphLayout::kTabTop + GraphLayout::kTabHeight + 1));
  return area.toAlignedRect().translated(contentsRect().topLeft()).intersected(contentsRect());
}

bool GraphView::tabsAscending() {
  if (ascendingStale_) ascending_ = layout().ascending(model_.stops().tabs());
  ascendingStale_ = false;
  return ascending_;
}

void GraphView::resizeEvent(QResizeEvent* event) {
  distributionStale_ = true;
  QFrame::resizeEvent(event);
  // The default depends on the width: with 700 distinct values, widening from 600 to 800 columns
  // goes from the histogram back to dots.
  checkHistogramDefault();
}

int GraphView::proposedBoundAt(const QPointF& p) const {
  // The first and last bounds are not draggable, so fewer than three leave nothing to find.
  if (!contentsRect().contains(p.toPoint()) || proposedBounds_.size() < 3) return -1;
  const double x = clientPoint(p).x();
  const GraphLayout l = layout();
  int best = -1;
  double nearest = 4;  // pixels
  for (std::size_t i = 1; i + 1 < proposedBounds_.size(); ++i) {
    const double distance = std::fabs(l.pixelX(proposedBounds_[i]) - x);
    // A line exactly 4 pixels away still counts, and on a tie the later bound wins, so of two
    // bounds drawn at one place the higher index is dragged.
    if (distance <= nearest) {
      nearest = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

double GraphView::roundValueAt(double x) const {
  const GraphLayout l = layout();
  // Half a pixel to each side spans the column; the ends are put in order before the search
  // between them.
  const double a = l.valueAt(x - 0.5), b = l.valueAt(x + 0.5);
  int decimals = 0;
  return roundestBetween(std::min(a, b), std::max(a, b), decimals);
}

void GraphView::mousePressEvent(QMouseEvent* event) {
  const QPointF c = clientPoint(event->position());
  const GraphLayout l = layout();
  const int tab = tabAt(event->position());
  // A proposed bound is dragged where it is drawn, before any stop is made of the press.
  if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && tab < 0) {
    boundDrag_ = proposedBoundAt(event->position());
    // The editor never hears of this press; boundDrag_ alone steers its moves and its release.
    if (boundDrag_ >= 0) return;
  }
  // A second button pressed while the first is held leaves the remembered target alone.
  if (event->buttons() == event->button()) {  // the first button of a press
    pressTab_ = tab;
    pressOnGraph_ = tab < 0;
  }
  // A press beside the tabs does nothing yet: the editor gets it at the release, through
  // Graph_MouseUp.
  if (tab < 0) return;
  focusedTab_ = tab;
  runGuarded([&] {
    model_.GraphColorTab_MouseDown(tab, buttonOf(event->button()), shiftOf(event->modifiers()),
                                   static_cast<float>(l.valueAt(c.x())), static_cast<float>(l.countAt(c.y())));
  });
  updatePointer(event->position());
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF c = clientPoint(event->position());
  const GraphLayout l = layout();
  if (boundDrag_ >= 0) {
    // Returning here keeps the editor from taking the drag for a gesture of its own.
    emit proposedBoundMoved(boundDrag_, roundValueAt(c.x()));
    return;
  }
  runGuarded([&] {
    model_.Graph_MouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()),
                           static_cast<float>(l.valueAt(c.x())), static_cast<float>(l.countAt(c.y())));
  });
  updatePointer(event->position());
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF c = clientPoint(event->position());
  const GraphLayout l = layout();
  if (boundDrag_ >= 0) {
    const int dragged = boundDrag_;
    // Cleared before the signal, so a slot that lets further mouse events in finds the drag over.
    boundDrag_ = -1;
    emit proposedBoundMoved(dragged, roundValueAt(c.x()));
    return;
  }
  // Copied first, because the members are reset before the editor is called. With left held on tab
  // 3, releasing right keeps pressTab_ at 3, and the left release over tab 3 is still a click.
  const int pressed = pressTab_;
  const bool onGraph = pressOnGraph_;
  if (event->buttons() == Qt::NoButton) {
    pressTab_ = -1;
    pressOnGraph_ = false;
  }
  if (pressed >= 0) {
    // A press on a tab is the tab's: its release over the same tab with the left button is a click.
    if (event->button() == Qt::LeftButton && tabAt(event->position()) == pressed)
      runGuarded([&] { model_.GraphColorTab_Click(pressed); });
  } else if (onGraph) {
    runGuarded([&] {
      model_.Graph_MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), static_cast<float>(l.valueAt(c.x())),
                           static_cast<float>(l.countAt(c.y())));
    });
  }
  updatePointer(event->position());
}

void GraphView::keyPressEvent(QKeyEvent* event) {
  // A focused tab is a button: Space or Enter activates it.
  const bool activate =
      event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Stops may have gone since the tab got the focus, so the index is checked before use.
  if (activate && focusedTab_ >= 0 && focusedTab_ < static_cast<int>(model_.stops().tabs().size())) {
    runGuarded([this] { model_.GraphColorTab_Click(focusedTab_); });
    return;
  }
  // The arrows move its stop, Delete removes it, Insert adds one midway to the next.
  int code = 0;
  switch (event->key()) {
    case Qt::Key_Left: code = LutEditor::kKeyLeft; break;
    case Qt::Key_Right: code = LutEditor::kKeyRight; break;
    case Qt::Key_Up: code = LutEditor::kKeyUp; break;
    case Qt::Key_Down: code = LutEditor::kKeyDown; break;
    case Qt::Key_Delete: code = LutEditor::kKeyDelete; break;
    case Qt::Key_Insert: code = LutEditor::kKeyInsert; break;
    default: break;
  }
  if (code != 0 && focusedTab_ >= 0 && focusedTab_ < static_cast<int>(model_.stops().tabs().size())) {
    const int shift = shiftOf(event->modifiers());
    runGuarded([&] { model_.GraphColorTab_KeyDown(focusedTab_, code, shift); });
    // Deleting the last of five tabs leaves index 4 with four tabs, so the focus mark is dropped;
    // deleting an earlier one passes the focus to the tab that takes its index.
    if (focusedTab_ >= static_cast<int>(model_.stops().tabs().size())) focusedTab_ = -1;
    update();
    return;
  }
  QFrame::keyPressEvent(event);
}

void GraphView::focusInEvent(QFocusEvent* event) {
  const int tabs = static_cast<int>(model_.stops().tabs().size());
  // Focus arriving by other means, such as a click or the window's return, keeps the tab focused
  // before.
  if (event->reason() == Qt::TabFocusReason) focusedTab_ = 0;
  if (event->reason() == Qt::BacktabFocusReason) focusedTab_ = tabs - 1;
  update();
  QFrame::focusInEvent(event);
}

void GraphView::focusOutEvent(QFocusEvent* event) {
  update();
  QFrame::focusOutEvent(event);
}

bool GraphView::focusNextPrevChild(bool next) {
  const int tabs = static_cast<int>(model_.stops().tabs().size());
  // Focused by a click beside the tabs: the keyboard starts from the first or the last tab.
  const int target = focusedTab_ < 0 ? (next ? 0 : tabs - 1) : focusedTab_ + (next ? 1 : -1);
  // Returning true tells Qt the key is used up. From tab 4 of five, Tab gives target 5, and
  // Shift+Tab from tab 0 gives -1: both leave the graph.
  if (hasFocus() && target >= 0 && target < tabs) {
    focusedTab_ = target;
    update();
    return true;
  }
  return QFrame::focusNextPrevChild(next);
}

void GraphView::updatePointer(const QPointF& p) {
  // During a press the pointer belongs to the pressed tab, even when the mouse runs ahead of it.
  const int tab = pressTab_ >= 0 ? pressTab_ : tabAt(p);
  const bool sizing = tab >= 0 && tab < static_cast<int>(model_.stops().tabs().size()) &&
                      model_.stops().tabs()[static_cast<std::size_t>(tab)].sizing;
  const Qt::CursorShape shape = sizing ? Qt::SizeHorCursor : Qt::ArrowCursor;
  if (cursor().shape() != shape) setCursor(shape);
}

void GraphView::contextMenuEvent(QContextMenuEvent* event) {
  // Shift and Ctrl with the right button grab and delete tabs, and a grabbed stop is on the move:
  // neither opens the menu.
  if (event->modifiers() != Qt::NoModifier || model_.dragIndex() != -1) return;
  // The menu takes the release of the press that opened it.
  pressTab_ = -1;
  // If these stayed set, updatePointer would keep showing the pressed tab's pointer after the menu
  // closes.
  pressOnGraph_ = false;
  QMenu menu(this);
  menu.setObjectName("graphMenu");
  menu.addActions(actions());
  if (!actions().isEmpty()) menu.addSeparator();
  if (menuEntries_) {
    const double value = layout().valueAt(clientPoint(event->pos()).x());
    menuEntries_(menu, model_.stops().intervalAt(static_cast<float>(value)));
    menu.addSeparator();
  }
  // The lambda is tied to the user's triggering of the entry, so setChecked below does not call
  // setLogAxis.
  QAction* log = menu.addAction("Log value axis", this, [this](bool on) { setLogAxis(on); });
  log->setObjectName("actLogAxis");
  log->setCheckable(true);
  log->setChecked(logAxis());
  // A logarithm has no place for zero or negative values.
  log->setEnabled(model_.dataMin() > 0);
  giveAccessKeys(&menu);
  menu.exec(event->globalPos());
}

bool GraphView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int tab = tabAt(help->pos());
    QString text;
    QRect area;
    if (tab >= 0) {
      text = qText(model_.stops().tabToolTip(tab, decimalSeparator()));
      area = tabRect(tab).toAlignedRect();
    } else {
      text = qText(model_.graphToolTip());
    }
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      // Over a tab the tip closes when the mouse leaves the tab's rectangle; the graph's own tip
      // has an empty area and no such limit.
      QToolTip::showText(help->globalPos(), text, this, area);
    }
    setToolTip(text);
    return true;
  }
  return QFrame::event(event);
}

}  // namespace tintora
