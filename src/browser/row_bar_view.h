#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "browser/color_bar_row.h"

namespace tintora {

// The colour bar of a row: paints the boxes the row model computed and reads out the value under
// the pointer as its tooltip.
class RowBarView : public QWidget {
  Q_OBJECT
 public:
  RowBarView(ColorBarRow& model, QWidget* parent);
  // Paints the bar again from the model; a bar that did not change keeps its picture.
  void redraw();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void paintPicture();

  ColorBarRow& model_;
  QImage picture_;
  std::vector<BarSlice> drawnSlices_;
  double drawnMin_ = 0, drawnMax_ = 0;
};

}  // namespace tintora
