/*
 * Paints a ColorPicker's colour and turns a left press and release inside the button rectangle
 * into the model's click. The model is either created here and owned, or borrowed; setModel()
 * swaps only the pointer, so a borrowed model must outlive its use by the widget.
 */
#include "controls/color_picker_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "lut/channels_qt.h"
#include "util/geometry_qt.h"
#include "util/runtime_error.h"

namespace tintora {

ColorPickerWidget::ColorPickerWidget(QWidget* parent) : ColorPickerWidget(nullptr, parent) {
  own_ = std::make_unique<ColorPicker>();
  model_ = own_.get();
}

ColorPickerWidget::ColorPickerWidget(ColorPicker* model, QWidget* parent) : QWidget(parent), model_(model) {
  resize(twipsSize(360, 210));
  setMask(QRegion(buttonRect()));
  setFocusPolicy(Qt::ClickFocus);
}

ColorPickerWidget::~ColorPickerWidget() = default;

QRect ColorPickerWidget::buttonRect() {
  return twipsRect(30, 15, 285, 180);
}

void ColorPickerWidget::setModel(ColorPicker* model) {
  model_ = model;
  update();
}

void ColorPickerWidget::paintEvent(QPaintEvent*) {
  if (!model_) return;
  QPainter painter(this);
  // The designed rectangle reaches a pixel past the designed swatch: the border is drawn on what
  // shows, so a white swatch keeps all four edges.
  const QRect r = buttonRect().intersected(rect());
  // Only the painted colour passes through simulateVision(); the model's own colour is untouched.
  painter.fillRect(r, qColorOf(simulateVision(model_->color(), preview_)));
  painter.setPen(QColor(0, 0, 0));
  // With a one-pixel pen drawRect covers one pixel more than the given width and height, hence the
  // -1.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void ColorPickerWidget::setPreview(Vision vision) {
  if (vision == preview_) return;
  preview_ = vision;
  update();
}

void ColorPickerWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void ColorPickerWidget::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && buttonRect().contains(event->position().toPoint());
  pressed_ = false;
  if (!click || !model_) return;
  runGuarded([this] { model_->UserControl_Click(); });
  // Nothing here listens to the model's colorSet, so the new colour needs an explicit repaint.
  update();
  emit clicked();
}

}  // namespace tintora
