/*
 * Paints a row's bar through a cached picture: redraw drops it when the model's slices or range
 * have changed, the next paint event rebuilds it, and later paints only copy it. The mouse handler
 * works apart from the picture, passing the pointer's position to the model as a fraction of the
 * width.
 */
#include "browser/row_bar_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/runtime_error.h"

namespace tintora {

RowBarView::RowBarView(ColorBarRow& model, QWidget* parent) : QWidget(parent), model_(model) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RowBarView::redraw() {
  if (!picture_.isNull() && model_.barSlices() == drawnSlices_ && model_.barMin() == drawnMin_ &&
      model_.barMax() == drawnMax_)
    return;
  // Drawn when it is painted: of thousands of rows only those in view are.
  picture_ = QImage();
  update();
}

void RowBarView::paintPicture() {
  drawnSlices_ = model_.barSlices();
  drawnMin_ = model_.barMin();
  drawnMax_ = model_.barMax();
  // At least one pixel each way, since an image of zero size is null and would count as not yet
  // drawn.
  picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture_.fill(palette().color(QPalette::Base));
  QPainter p(&picture_);
  const double range = drawnMax_ - drawnMin_;
  const double w = width();
  for (const BarSlice& box : drawnSlices_) {
    // Every box spans the bar's height; x maps the bar's range onto its width.
    const double left = range != 0 ? (box.left - drawnMin_) / range * w : 0;
    // With an empty range there is no scale to divide by, so each box spans the full width.
    const double right = range != 0 ? (box.right - drawnMin_) / range * w : w;
    // Clamped before the cast, since a box far outside the range could overflow an int. On a bar
    // 200 pixels wide over 0 to 50, a box from 10 to 20 fills pixels 40 to 79.
    const int x0 = static_cast<int>(std::floor(std::clamp(std::min(left, right), -1.0, w + 1)));
    const int x1 = static_cast<int>(std::ceil(std::clamp(std::max(left, right), -1.0, w + 1)));
    p.fillRect(QRect(x0, 0, std::max(1, x1 - x0), height()), qColorOf(box.color));
  }
}

void RowBarView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) paintPicture();
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void RowBarView::resizeEvent(QResizeEvent*) {
  picture_ = QImage();
}

void RowBarView::mouseMoveEvent(QMouseEvent* event) {
  runGuarded([&] {
    const double fraction = width() > 0 ? event->position().x() / width() : 0;
    model_.ColorBar_MouseMove(fraction);
    const QString tip = qText(model_.barToolTip());
    setToolTip(tip);
    // Setting the tooltip does not change one already on screen, so that one is shown again with
    // the new text.
    if (QToolTip::isVisible()) QToolTip::showText(event->globalPosition().toPoint(), tip, this);
  });
}

}  // namespace tintora
