// The graph's painting: the distribution layer, the bounds across it, the tabs and the marks over them.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "classes/value_histogram.h"
#include "editor/distribution_picture_qt.h"
#include "editor/graph_view.h"
#include "editor/range_class_data.h"
#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/legend_numbers.h"
#include "util/services.h"

namespace tintora {

namespace {
const QColor kGraphBackground(0xE0, 0xE0, 0xE0);
const QColor kHistogramBar(0xB8, 0xB8, 0xB8);
const QColor kClassBound(0x50, 0x50, 0x50);
const QColor kProposedBound(0x00, 0x5A, 0xC8);
}  // namespace

void GraphView::renderDistribution() {
  const QRect client = contentsRect();
  const qreal ratio = devicePixelRatioF();
  if (histogram()) {
    distribution_ = QPixmap((QSizeF(client.size()) * ratio).toSize());
    distribution_.setDevicePixelRatio(ratio);
    distribution_.fill(kGraphBackground);
    QPainter p(&distribution_);
    drawHistogram(p);
  } else {
    distribution_ =
        distributionPicture(model_.range().distribution(), layout(), client.size(), ratio, kGraphBackground);
  }
  distributionStale_ = false;
  distributionRatio_ = ratio;
}

// Bars of the binned objects, the tallest as high as the graph's largest count.
void GraphView::drawHistogram(QPainter& p) {
  const GraphLayout l = layout();
  // On a log axis the bins are as wide there, not one block over the decades.
  // The common linear axis reads the range's points in place: a copy of them would be the first
  // touch of a megabyte before the first frame.
  const ValueHistogram bins =
      l.logAxis() ? valueHistogram(classDataOf(model_.range()), true) : rangeHistogram(model_.range());
  const double largest = bins.largestCount();
  if (!(largest > 0)) return;
  const double scale = (model_.maxCount() > 0 ? model_.maxCount() : 1.0) / largest;
  const double bottom = l.pixelY(0);
  for (int i = 0; i < bins.bins(); ++i) {
    const double left = l.pixelX(bins.lowerEdge(i)), right = l.pixelX(bins.lowerEdge(i + 1));
    const double top = l.pixelY(bins.counts[static_cast<std::size_t>(i)] * scale);
    const QRectF bar(QPointF(left, top), QPointF(right, bottom));
    p.fillRect(bar, kHistogramBar);
    p.setPen(QPen(kGraphBackground, 0));
    p.drawLine(bar.topLeft(), bar.bottomLeft());
  }
  // A count axis at the left edge: round counts of objects per bin, the bars' own scale.
  p.setPen(QPen(kClassBound, 0));
  const QFontMetrics metrics(font());
  for (double count : prettyValues(0, largest, 3)) {
    if (!(count > 0) || count > largest) continue;
    const double y = l.pixelY(count * scale);
    p.drawLine(QPointF(0, y), QPointF(4, y));
    const char separator = decimalSeparator();
    p.drawText(QPointF(6, y + metrics.ascent() / 2.0),
               qText(peopleNumber(count, NumberStyle{std::string(1, separator), separator == ',' ? "." : ","})));
  }
}

// Vertical lines at the values, one per pixel column at most, so 32767 stops cost a few hundred.
void GraphView::drawBounds(QPainter& p, const std::vector<float>& values, const QPen& pen,
                           const QRect& dirty) const {
  const GraphLayout l = layout();
  const double height = contentsRect().height();
  p.setPen(pen);
  double last = -1e300;
  for (float v : values) {
    const double x = std::floor(l.pixelX(v)) + 0.5;
    if (x == last || x < dirty.left() - 1 || x > dirty.right() + 1) continue;
    last = x;
    p.drawLine(QPointF(x, 0), QPointF(x, height));
  }
}

void GraphView::paintEvent(QPaintEvent* event) {
  if (distributionStale_ || distributionRatio_ != devicePixelRatioF()) renderDistribution();
  QPainter p(this);
  const QRect client = contentsRect();
  p.drawPixmap(client.topLeft(), distribution_);
  p.setClipRect(client);
  p.translate(client.topLeft());
  const GraphLayout l = layout();
  const auto& tabs = model_.stops().tabs();
  const QRect dirty = event->rect().translated(-client.topLeft());
  if (histogram() && tabs.size() > 2) {
    // A drag repaints a few columns of up to 32767 bounds: among ascending tabs, only those over the
    // columns are searched out and drawn.
    auto first = tabs.begin() + 1, end = tabs.end() - 1;
    if (tabsAscending()) {
      first = std::partition_point(first, end, [&](const GraphTab& t) { return l.pixelX(t.center) < dirty.left() - 2; });
      end = std::partition_point(first, end, [&](const GraphTab& t) { return l.pixelX(t.center) < dirty.right() + 2; });
    }
    std::vector<float> inner;
    inner.reserve(static_cast<std::size_t>(end - first));
    for (auto tab = first; tab != end; ++tab) inner.push_back(tab->center);
    drawBounds(p, inner, QPen(kClassBound, 0), dirty);
  }
  if (!proposedBounds_.empty()) drawBounds(p, proposedBounds_, QPen(kProposedBound, 0, Qt::DashLine), dirty);
  drawTabs(p, l, dirty);
  // The keyboard's tab wears the focus mark of a button.
  if (hasFocus() && focusedTab_ >= 0 && focusedTab_ < static_cast<int>(tabs.size())) {
    const GraphLayout::Rect r = l.tabRect(tabs[static_cast<std::size_t>(focusedTab_)].center);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(r.left - 1.5, r.top + 0.5, r.width + 2, r.height - 1));
  }
  // A preview says so, where no tab can hide it.
  if (model_.preview() != Vision::Normal) {
    p.setPen(QColor(200, 0, 0));
    const double below = GraphLayout::kTabTop + GraphLayout::kTabHeight;
    p.drawText(QRectF(4, below, client.width() - 8, client.height() - below), Qt::AlignLeft | Qt::AlignVCenter,
               QString("PREVIEW: ") + visionName(model_.preview()));
  }
  p.resetTransform();
  p.setClipping(false);
  QFrame::paintEvent(event);  // the sunken border
}

void GraphView::drawTabs(QPainter& p, const GraphLayout& l, const QRect& dirty) {
  const auto& tabs = model_.stops().tabs();
  const QColor light(255, 255, 255), dark(64, 64, 64);
  // Only the tabs over the columns being repainted.
  const bool ascending = tabsAscending();
  const qreal ratio = devicePixelRatioF();
  const std::vector<int> order = l.paintOrder(tabs, ascending, static_cast<long>(std::floor(dirty.left() * ratio)),
                                              static_cast<long>(std::ceil((dirty.right() + 1) * ratio)));
  // Ascending tabs are covered from the right by the next one painted, so only the part left of it
  // is drawn; a run of tabs that show no more than their light left edge is drawn as one.
  const double w = GraphLayout::kTabWidth, top = GraphLayout::kTabTop, h = GraphLayout::kTabHeight;
  double runLeft = 0, runRight = 0;
  const auto flushRun = [&] {
    if (runRight <= runLeft) return;
    p.fillRect(QRectF(runLeft, top, runRight - runLeft, h - 1), light);
    p.fillRect(QRectF(runLeft, top + h - 1, runRight - runLeft, 1), dark);
    runLeft = runRight = 0;
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const GraphTab& tab = tabs[static_cast<std::size_t>(order[k])];
    const double left = l.tabRect(tab.center).left;
    double shown = w;
    if (ascending && k + 1 < order.size())
      shown = std::min(w, l.tabRect(tabs[static_cast<std::size_t>(order[k + 1])].center).left - left);
    if (shown <= 1) {
      if (left != runRight) flushRun();
      if (runRight <= runLeft) runLeft = left;
      runRight = left + shown;
      continue;
    }
    flushRun();
    // A raised button's edges, one pixel each, over its colour.
    p.fillRect(QRectF(left, top, shown, h), qColorOf(simulateVision(tab.color, model_.preview())));
    p.fillRect(QRectF(left, top, 1, h), light);
    p.fillRect(QRectF(left, top, shown, 1), light);
    if (shown == w) p.fillRect(QRectF(left + w - 1, top, 1, h), dark);
    p.fillRect(QRectF(left, top + h - 1, shown, 1), dark);
  }
  flushRun();
}

}  // namespace tintora
