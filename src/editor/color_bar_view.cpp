#include "editor/color_bar_view.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "editor/graph_layout.h"
#include "lut/channels_qt.h"
#include "lut/color_eval.h"
#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/runtime_error.h"

namespace tintora {

ColorBarView::ColorBarView(LutEditor& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName("ColorBar");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::ClickFocus);
}

void ColorBarView::modelChanged(unsigned what) {
  if (what & (LutEditor::kBar | LutEditor::kGraph | LutEditor::kPreview)) {
    stale_ = true;
    update();
  }
}

void ColorBarView::resizeEvent(QResizeEvent* event) {
  stale_ = true;
  QFrame::resizeEvent(event);
}

GraphLayout ColorBarView::layoutOf(double ratio) const {
  const QRect client = contentsRect();
  return editorLayout(model_.range(), client.width(), client.height(), ratio, logAxis_);
}

void ColorBarView::setLogAxis(bool on) {
  logAxis_ = on;
  stale_ = true;
  update();
}

void ColorBarView::renderColumns() const {
  const qreal ratio = devicePixelRatioF();
  const QRect client = contentsRect();
  const int width = std::max(1, static_cast<int>(std::ceil(client.width() * ratio)));
  columns_ = QImage(width, 1, QImage::Format_RGB32);
  columns_.fill(palette().color(QPalette::Window));
  auto* line = reinterpret_cast<QRgb*>(columns_.scanLine(0));
  const GraphLayout layout = layoutOf(ratio);
  if (layout.logAxis()) {
    // The slices step evenly in value, far too coarse for the low decades: each column takes the
    // colour of its own value instead, from the one evaluator.
    const LutTable& table = model_.lutTable();
    const LutEvaluator colours(table, computeStopSpans(table), model_.noDataColor());
    const double first = table.empty() ? 0 : table.front().value, last = table.empty() ? 0 : table.back().value;
    for (int x = 0; x < width; ++x) {
      const double value = layout.valueAt((x + 0.5) / ratio);
      if (value < first || value > last) continue;
      line[x] = qColorOf(simulateVision(colours.colorAt(static_cast<float>(value)), model_.preview())).rgb();
    }
    stale_ = false;
    ratio_ = ratio;
    return;
  }
  // A later slice paints over an earlier one: walked from the last, each column takes the first
  // slice that reaches it, and a slice under columns already taken needs no colour (32767 stops
  // fall into a few hundred columns).
  std::vector<char> taken(static_cast<std::size_t>(width), 0);
  int left = width;
  const std::vector<BarSlice>& slices = model_.colorBarSlices();
  for (auto s = slices.rbegin(); s != slices.rend() && left > 0; ++s) {
    // A filled box covers the device columns from its left edge's to its right edge's, both included.
    const double x0 = layout.pixelX(s->left) * ratio, x1 = layout.pixelX(s->right) * ratio;
    const double lo = std::floor(std::min(x0, x1)), hi = std::floor(std::max(x0, x1));
    if (hi < 0 || lo >= width || std::isnan(lo) || std::isnan(hi)) continue;
    const int from = static_cast<int>(std::max(lo, 0.0)), to = static_cast<int>(std::min(hi, width - 1.0));
    QRgb rgb = 0;
    bool known = false;
    for (int x = from; x <= to; ++x) {
      if (taken[static_cast<std::size_t>(x)]) continue;
      if (!known) rgb = qColorOf(simulateVision(s->color, model_.preview())).rgb();
      known = true;
      line[x] = rgb;
      taken[static_cast<std::size_t>(x)] = 1;
      --left;
    }
  }
  stale_ = false;
  ratio_ = ratio;
}

QColor ColorBarView::colorAt(double x) const {
  if (stale_ || ratio_ != devicePixelRatioF()) renderColumns();
  const int column = std::clamp(static_cast<int>(x * ratio_), 0, columns_.width() - 1);
  return QColor(columns_.pixel(column, 0));
}

bool ColorBarView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QFrame::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QRect client = contentsRect();
  const GraphLayout layout = layoutOf(1);
  const float value = static_cast<float>(layout.valueAt(help->pos().x() - client.left()));
  const QString text = qText(model_.intervalToolTip(model_.stops().intervalAt(value)));
  QToolTip::showText(help->globalPos(), text, this);
  return true;
}

void ColorBarView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName("PreviewMenu");
  for (Vision vision : kVisions) {
    QAction* action = menu.addAction(vision == Vision::Normal ? "Normal vision (no preview)"
                                                              : QString("Preview: ") + visionName(vision));
    action->setCheckable(true);
    action->setChecked(vision == model_.preview());
    connect(action, &QAction::triggered, this, [this, vision] { runGuarded([&] { model_.setPreview(vision); }); });
  }
  giveAccessKeys(&menu);
  menu.exec(event->globalPos());
}

void ColorBarView::paintEvent(QPaintEvent* event) {
  if (stale_ || ratio_ != devicePixelRatioF()) renderColumns();
  QPainter p(this);
  const QRect client = contentsRect();
  QImage picture =
      columns_.scaled(columns_.width(), std::max(1, static_cast<int>(std::ceil(client.height() * ratio_))));
  picture.setDevicePixelRatio(ratio_);
  p.drawImage(client.topLeft(), picture);
  QFrame::paintEvent(event);
}

}  // namespace tintora
