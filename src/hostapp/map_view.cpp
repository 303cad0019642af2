/*
 * Shows the map with its legend and turns the wheel, mouse and keys into a zoom factor and an
 * offset in pixels. Handlers change only that state and call update(); paintEvent later draws from
 * it. Drawing and picking share mapToWidget, which painting applies and objectAt inverts, so the
 * object found is the one drawn there. The legend is laid out first, because its height decides
 * the area left to the map.
 */
#include "hostapp/map_view.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "hostapp/map_picture_qt.h"

namespace tintora {

namespace {
constexpr double kMargin = 12;
constexpr double kWheelStep = 1.25;  // zoom per notch of the wheel
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 200;
}  // namespace

MapView::MapView(const MapPicture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  setObjectName("mapView");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
}

LegendLayout MapView::legendLayout() const {
  return picture_.layoutLegend(QFontMetricsF(font(), this), width());
}

QRectF MapView::mapArea(double legendHeight) const {
  return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -legendHeight);
}

QRectF MapView::mapArea() const {
  return mapArea(legendLayout().height);
}

// Qt applies the left factor first: fit, then zoom about the widget's origin, then the offset in
// unzoomed pixels. A fitted point (100, 50) at zoom 2 and offset (-30, 10) lands on (170, 110).
QTransform MapView::mapToWidget(const QRectF& mapArea) const {
  return picture_.fit(mapArea) * QTransform::fromScale(zoom_, zoom_) *
         QTransform::fromTranslate(offset_.x(), offset_.y());
}

int MapView::objectAt(const QPointF& widgetPoint) const {
  if (!mapArea().contains(widgetPoint)) return -1;
  // Lines and points are picked within a few pixels.
  constexpr double kReach = 5;
  // The root of the inverse's determinant is map units per pixel: at 0.02 pixels a unit it is 50,
  // so the reach is 250 units. A flipped y axis makes the determinant negative, hence abs.
  const QTransform toMap = mapToWidget().inverted();
  return picture_.objectAt(toMap.map(widgetPoint), kReach * std::sqrt(std::abs(toMap.determinant())));
}

void MapView::zoomBy(double factor, const QPointF& about) {
  const double zoom = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  // The factor left after clamping; at a zoom limit it is 1 and the offset stays put.
  factor = zoom / zoom_;
  // Keeps the map point under `about` in place: with about 100, offset 20 and factor 1.25 the new
  // offset is 0, and 80 * 1.25 is 100 again.
  offset_ = about - (about - offset_) * factor;
  zoom_ = zoom;
  update();
}

void MapView::showWholeMap() {
  zoom_ = 1;
  offset_ = {};
  update();
}

bool MapView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int object = objectAt(help->pos());
    if (object >= 0)
      QToolTip::showText(help->globalPos(), picture_.describe(object), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void MapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Laid out once a frame: labels are formatted and measured, and every pan repaints.
  const LegendLayout layout = legendLayout();
  const QRectF area = mapArea(layout.height);
  painter.fillRect(rect(), Qt::white);
  painter.save();
  painter.setClipRect(area.adjusted(-kMargin, -kMargin, kMargin, 0));
  picture_.paintMap(painter, mapToWidget(area));
  painter.restore();
  const QRectF legend(0, height() - layout.height, width(), layout.height);
  painter.fillRect(legend, Qt::white);
  picture_.paintLegend(painter, legend, layout);
}

void MapView::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 per notch; finer devices send less, so 60 zooms by the root of kWheelStep.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) zoomBy(std::pow(kWheelStep, notches), event->position());
  event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking also delivers moves with no button held.
  if (!dragging_) return;
  offset_ += event->position() - dragFrom_;
  dragFrom_ = event->position();
  update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  unsetCursor();
}

void MapView::mouseDoubleClickEvent(QMouseEvent*) {
  showWholeMap();
}

void MapView::keyPressEvent(QKeyEvent* event) {
  const QPointF centre = mapArea().center();
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(kWheelStep, centre); break;
    case Qt::Key_Minus: zoomBy(1 / kWheelStep, centre); break;
    case Qt::Key_Home: showWholeMap(); break;
    default: QWidget::keyPressEvent(event);
  }
}

}  // namespace tintora
