#pragma once

#include <QImage>
#include <QWidget>

#include "browser/color_bar_row.h"

class QLineEdit;
class QPushButton;

namespace tintora {

// The colour bar of a row: paints the boxes the row model computed and reads out the value under
// the pointer as its tooltip.
class ColorBarView : public QWidget {
  Q_OBJECT
 public:
  ColorBarView(ColorBarRow& model, QWidget* parent);
  // Paints the bar again from the model; a bar that did not change keeps its picture.
  void redraw();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ColorBarRow& model_;
  QImage picture_;
  std::vector<BarBox> drawnBoxes_;
  double drawnMin_ = 0, drawnMax_ = 0;
};

// One row of the browser (Tintora.ColorBarRow): path box, min and max boxes, the bar, the data-range
// marker and the select button, shown from its model.
class ColorBarRowWidget : public QWidget {
  Q_OBJECT
 public:
  ColorBarRowWidget(ColorBarRow& model, QWidget* parent = nullptr);
  ~ColorBarRowWidget() override;
  ColorBarRow& model() { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  ColorBarRow& model_;
  QLineEdit* minVal_;
  QLineEdit* maxVal_;
  QLineEdit* pathText_;
  ColorBarView* bar_;
  QPushButton* selectButton_;
  QWidget* marker_;
};

}  // namespace tintora
