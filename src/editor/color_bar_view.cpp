#include "editor/color_bar_view.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/graph_layout.h"
#include "lut/channels_qt.h"
#include "lut/color_eval.h"
#include "util/bridge_qt.h"
#include "util/runtime_error.h"

namespace tintora {

ColorBarView::ColorBarView(LutEditor& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName("ColorBar");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::ClickFocus);
}

void ColorBarView::modelChanged(unsigned what) {
  if (!(what & (LutEditor::kBar | LutEditor::kGraph | LutEditor::kPreview))) return;
  if ((what & (LutEditor::kGraph | LutEditor::kPreview)) || !followChange()) {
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
  return editorLayout(model_, client.width(), client.height(), ratio, logAxis_);
}

void ColorBarView::setLogAxis(bool on) {
  logAxis_ = on;
  stale_ = true;
  update();
}

ColorBarView::Span ColorBarView::spanOf(const BarSlice& slice, const GraphLayout& layout, int width) const {
  // A filled box covers the device columns from its left edge's to its right edge's, both included.
  const double x0 = layout.pixelX(slice.left) * ratio_, x1 = layout.pixelX(slice.right) * ratio_;
  const double lo = std::floor(std::min(x0, x1)), hi = std::floor(std::max(x0, x1));
  if (hi < 0 || lo >= width || std::isnan(lo) || std::isnan(hi)) return {};
  return {static_cast<int>(std::max(lo, 0.0)), static_cast<int>(std::min(hi, width - 1.0))};
}

void ColorBarView::paintColumn(int x) const {
  const int owner = owner_[static_cast<std::size_t>(x)];
  const QRgb rgb =
      owner < 0
          ? palette().color(QPalette::Window).rgb()
          : qColorOf(simulateVision(model_.colorBarSlices()[static_cast<std::size_t>(owner)].color, model_.preview()))
                .rgb();
  for (int y = 0; y < columns_.height(); ++y) reinterpret_cast<QRgb*>(columns_.scanLine(y))[x] = rgb;
}

void ColorBarView::renderColumns() const {
  ratio_ = devicePixelRatioF();
  const QRect client = contentsRect();
  const int width = std::max(1, static_cast<int>(std::ceil(client.width() * ratio_)));
  const int height = std::max(1, static_cast<int>(std::ceil(client.height() * ratio_)));
  columns_ = QImage(width, height, QImage::Format_RGB32);
  columns_.setDevicePixelRatio(ratio_);
  columns_.fill(palette().color(QPalette::Window));
  auto* line = reinterpret_cast<QRgb*>(columns_.scanLine(0));
  const GraphLayout layout = layoutOf(ratio_);
  owner_.clear();
  spans_.clear();
  drawnChange_ = model_.colorBar().changeCount();
  stale_ = false;
  if (layout.logAxis()) {
    // The slices step evenly in value, far too coarse for the low decades: each column takes the
    // colour of its own value instead, from the one evaluator.
    const LutTable& table = model_.lutTable();
    const LutEvaluator colours(table, computeStopSpans(table), model_.noDataColor());
    const double first = table.empty() ? 0 : table.front().value, last = table.empty() ? 0 : table.back().value;
    for (int x = 0; x < width; ++x) {
      const double value = layout.valueAt((x + 0.5) / ratio_);
      if (value < first || value > last) continue;
      line[x] = qColorOf(simulateVision(colours.colorAt(static_cast<float>(value)), model_.preview())).rgb();
    }
  } else {
    // Walked from the last slice, each column takes the first that reaches it.
    const std::vector<BarSlice>& slices = model_.colorBarSlices();
    spans_.resize(slices.size());
    for (std::size_t i = 0; i < slices.size(); ++i) spans_[i] = spanOf(slices[i], layout, width);
    owner_.assign(static_cast<std::size_t>(width), -1);
    int left = width;
    for (std::size_t i = slices.size(); i-- > 0 && left > 0;) {
      for (int x = spans_[i].lo; x <= spans_[i].hi; ++x) {
        int& owner = owner_[static_cast<std::size_t>(x)];
        if (owner >= 0) continue;
        owner = static_cast<int>(i);
        --left;
      }
    }
    QRgb rgb = 0;
    int known = -1;
    for (int x = 0; x < width; ++x) {
      const int owner = owner_[static_cast<std::size_t>(x)];
      if (owner < 0) continue;
      if (owner != known)
        rgb = qColorOf(simulateVision(slices[static_cast<std::size_t>(owner)].color, model_.preview())).rgb();
      known = owner;
      line[x] = rgb;
    }
  }
  for (int y = 1; y < height; ++y) std::memcpy(columns_.scanLine(y), line, static_cast<std::size_t>(width) * 4);
}

bool ColorBarView::followChange() {
  const SlicedBar& bar = model_.colorBar();
  const SlicedBar::Change& change = bar.lastChange();
  const std::vector<BarSlice>& slices = model_.colorBarSlices();
  if (stale_ || owner_.empty() || change.whole || bar.changeCount() != drawnChange_ + 1 ||
      ratio_ != devicePixelRatioF() || spans_.size() - change.removed + change.added != slices.size())
    return false;
  const int width = columns_.width();
  const GraphLayout layout = layoutOf(ratio_);
  // The columns the slices crossed before or cross now.
  int a = width, b = -1;
  const auto extend = [&](const Span& span) {
    if (span.lo > span.hi) return;
    a = std::min(a, span.lo);
    b = std::max(b, span.hi);
  };
  const std::size_t from = change.from, end = from + change.removed;
  for (std::size_t k = from; k < end; ++k) extend(spans_[k]);
  std::vector<Span> fresh(change.added);
  for (std::size_t k = 0; k < change.added; ++k) extend(fresh[k] = spanOf(slices[from + k], layout, width));
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(from), spans_.begin() + static_cast<std::ptrdiff_t>(end));
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(from), fresh.begin(), fresh.end());
  // Columns under a later slice keep it (renumbered); the others among the crossed ones are sought
  // again: the last fresh slice over them, else an earlier one.
  const int shift = static_cast<int>(change.added) - static_cast<int>(change.removed);
  std::vector<int> again;
  for (int x = 0; x < width; ++x) {
    int& owner = owner_[static_cast<std::size_t>(x)];
    if (owner >= static_cast<int>(end))
      owner += shift;
    else if (x >= a && x <= b)
      again.push_back(x);
  }
  for (int x : again) {
    int& owner = owner_[static_cast<std::size_t>(x)];
    int best = -1;
    for (std::size_t k = change.added; k-- > 0;)
      if (fresh[k].covers(x)) {
        best = static_cast<int>(from + k);
        break;
      }
    if (best < 0 && owner >= 0 && owner < static_cast<int>(from)) best = owner;
    if (best < 0)
      for (std::size_t j = from; j-- > 0;)
        if (spans_[j].covers(x)) {
          best = static_cast<int>(j);
          break;
        }
    owner = best;
    paintColumn(x);
  }
  drawnChange_ = bar.changeCount();
  if (b >= a) {
    const QRect client = contentsRect();
    const int left = static_cast<int>(std::floor(a / ratio_)), right = static_cast<int>(std::ceil((b + 1) / ratio_));
    update(QRect(client.left() + left, client.top(), right - left, client.height()));
  }
  return true;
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
  menu.exec(event->globalPos());
}

void ColorBarView::paintEvent(QPaintEvent* event) {
  if (stale_ || ratio_ != devicePixelRatioF()) renderColumns();
  QPainter p(this);
  p.drawImage(contentsRect().topLeft(), columns_);
  QFrame::paintEvent(event);
}

}  // namespace tintora
