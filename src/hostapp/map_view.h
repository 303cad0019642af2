#pragma once

#include <QPointF>
#include <QWidget>

namespace tintora {

class MapPicture;
struct LegendLayout;

// The map with its legend strip below. The wheel (or + and -) zooms about the pointer, a drag pans,
// a double click or Home shows the whole map again; the tooltip names the object under the pointer.
class MapView : public QWidget {
  Q_OBJECT
 public:
  explicit MapView(const MapPicture& picture, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {960, 640}; }
  double zoom() const { return zoom_; }
  // The object under a point of the widget, or -1.
  int objectAt(const QPointF& widgetPoint) const;

 public slots:
  void zoomBy(double factor, const QPointF& about);
  void showWholeMap();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The map's part of the widget above a legend `legendHeight` tall (by default the legend's height now).
  QRectF mapArea(double legendHeight) const;
  QRectF mapArea() const;
  QTransform mapToWidget(const QRectF& mapArea) const;
  QTransform mapToWidget() const { return mapToWidget(mapArea()); }
  // The legend laid out in the widget's font for its width, as paintEvent draws it.
  LegendLayout legendLayout() const;

  const MapPicture& picture_;
  double zoom_ = 1;
  QPointF offset_;
  bool dragging_ = false;
  QPointF dragFrom_;
};

}  // namespace tintora
