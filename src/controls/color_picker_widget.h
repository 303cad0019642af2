#pragma once

#include <QWidget>
#include <memory>

#include "controls/color_picker_model.h"

namespace tintora {

// The face of a colour swatch: only its filled rectangle is drawn and takes clicks, so whatever lies
// beside it in its container shows through. It paints from its model, which it may own.
class ColorPickerWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ColorPickerWidget(QWidget* parent = nullptr);  // with a model of its own
  explicit ColorPickerWidget(ColorPicker* model, QWidget* parent = nullptr);
  ~ColorPickerWidget() override;

  ColorPicker* model() const { return model_; }
  // Shows another swatch's model (the stop rows reuse their widgets); null shows nothing.
  void setModel(ColorPicker* model);
  // The filled rectangle, in the widget's coordinates.
  static QRect buttonRect();

 signals:
  // After a click has run (the colour may have changed).
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<ColorPicker> own_;
  ColorPicker* model_;
  bool pressed_ = false;
};

}  // namespace tintora
