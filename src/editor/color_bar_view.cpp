/*
 * Paints the editor's colour bar from a cached image and keeps that image in step with the model.
 * A change in the bar alone is followed column by column where possible; otherwise the image is
 * marked stale and rebuilt whole at the next paint or colour query. On a linear axis owners_ tells
 * which slice each device-pixel column shows, while on a log axis the columns are coloured by
 * value. The vision preview is applied as pixels are written, so the model's colours stay as they
 * are.
 */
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
  if (!(what & (LutEditor::kBar | LutEditor::kGraph | LutEditor::kPreview))) return;
  // A graph or preview change can move or recolour every column, so it skips the attempt to follow
  // and goes straight to a full rebuild.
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
  return editorLayout(model_.range(), client.width(), client.height(), ratio, logAxis_);
}

void ColorBarView::setLogAxis(bool on) {
  logAxis_ = on;
  stale_ = true;
  update();
}

// Reads ratio_ and the width of columns_, so both must be up to date before it is called. The
// layout works in logical pixels and the columns are device pixels: at ratio 1.5 a slice from 10
// to 12 covers 15 to 18. Everything is captured by value, so the function does not depend on the
// view afterwards.
SliceColumns::SpanOf ColorBarView::spanOf() const {
  const GraphLayout layout = layoutOf(ratio_);
  const qreal ratio = ratio_;
  const int width = columns_.width();
  return [layout, ratio, width](const BarSlice& s) {
    return SliceColumns::floorSpan(layout.pixelX(s.left) * ratio, layout.pixelX(s.right) * ratio, width);
  };
}

// Repaints one device column, by the same rules as the linear branch of renderColumns: the
// window's colour where no slice owns it.
void ColorBarView::paintColumn(int x) const {
  const int owner = owners_.owner(x);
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
  // Rounded up so that the image covers a fractional last pixel: 101 at ratio 1.25 is 126.25, so
  // 127 columns. At least 1, as a QImage without width or height is null and has no line to write
  // to.
  const int width = std::max(1, static_cast<int>(std::ceil(client.width() * ratio_)));
  const int height = std::max(1, static_cast<int>(std::ceil(client.height() * ratio_)));
  columns_ = QImage(width, height, QImage::Format_RGB32);
  columns_.setDevicePixelRatio(ratio_);
  columns_.fill(palette().color(QPalette::Window));
  auto* line = reinterpret_cast<QRgb*>(columns_.scanLine(0));
  const GraphLayout layout = layoutOf(ratio_);
  stale_ = false;
  if (layout.logAxis()) {
    owners_.clear();
    // The slices step evenly in value, far too coarse for the low decades: each column takes the
    // colour of its own value instead, from the one evaluator.
    const LutTable& table = model_.lutTable();
    const LutEvaluator colours(table, computeStopSpans(table), model_.noDataColor());
    const double first = table.empty() ? 0 : table.front().value, last = table.empty() ? 0 : table.back().value;
    for (int x = 0; x < width; ++x) {
      // Takes the value at the column's centre, back in logical pixels: column 3 at ratio 2 gives
      // 1.75.
      const double value = layout.valueAt((x + 0.5) / ratio_);
      // Columns outside the stops keep the window's colour from the fill.
      if (value < first || value > last) continue;
      line[x] = qColorOf(simulateVision(colours.colorAt(static_cast<float>(value)), model_.preview())).rgb();
    }
  } else {
    owners_.build(model_.colorBar(), width, spanOf());
    const std::vector<BarSlice>& slices = model_.colorBarSlices();
    QRgb rgb = 0;
    int known = -1;
    for (int x = 0; x < width; ++x) {
      const int owner = owners_.owner(x);
      if (owner < 0) continue;
      // Neighbouring columns often share a slice, so its colour is worked out only when the owner
      // changes.
      if (owner != known)
        rgb = qColorOf(simulateVision(slices[static_cast<std::size_t>(owner)].color, model_.preview())).rgb();
      known = owner;
      line[x] = rgb;
    }
  }
  // All rows are alike, so the first is copied down, at 4 bytes a pixel in Format_RGB32.
  for (int y = 1; y < height; ++y) std::memcpy(columns_.scanLine(y), line, static_cast<std::size_t>(width) * 4);
}

// Returns false when the whole image has to be rebuilt, and true when it is up to date again, with
// only the changed strip due for repainting.
bool ColorBarView::followChange() {
  SliceColumns::Changed changed;
  if (stale_ || ratio_ != devicePixelRatioF() || !owners_.follow(model_.colorBar(), spanOf(), changed)) return false;
  // An empty span means that no column changed.
  if (changed.to < changed.from) return true;
  for (int x = changed.from; x <= changed.to; ++x) paintColumn(x);
  const QRect client = contentsRect();
  // Rounds outwards to whole logical pixels: columns 4 to 6 at ratio 1.5 give 2 to 5.
  const int left = static_cast<int>(std::floor(changed.from / ratio_));
  const int right = static_cast<int>(std::ceil((changed.to + 1) / ratio_));
  update(QRect(client.left() + left, client.top(), right - left, client.height()));
  return true;
}

// x counts logical pixels from the left of the contents and is clamped to the bar. The colour is
// the one shown, preview included; row 0 stands for all rows.
QColor ColorBarView::colorAt(double x) const {
  if (stale_ || ratio_ != devicePixelRatioF()) renderColumns();
  const int column = std::clamp(static_cast<int>(x * ratio_), 0, columns_.width() - 1);
  return QColor(columns_.pixel(column, 0));
}

bool ColorBarView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QFrame::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QRect client = contentsRect();
  // Mouse positions are logical pixels, hence ratio 1.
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
  p.drawImage(contentsRect().topLeft(), columns_);
  // Drawn after the image, so the frame covers any part of a pixel by which the rounded-up image
  // runs over.
  QFrame::paintEvent(event);
}

}  // namespace tintora
