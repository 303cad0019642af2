#pragma once

#include <QWidget>

#include "browser/color_bar_row.h"

class QLineEdit;
class QPushButton;

class QLabel;

namespace tintora {

class RowBarView;

// One row of the browser (Tintora.ColorBarRow): path box, min and max boxes, the bar, the data-range
// marker and the select button, shown from its model.
class ColorBarRowWidget : public QWidget {
  Q_OBJECT
 public:
  ColorBarRowWidget(ColorBarRow& model, QWidget* parent = nullptr);
  ~ColorBarRowWidget() override;
  ColorBarRow& model() { return model_; }

 signals:
  // After the select button's click has run (the row may have handed its LUT over).
  void selectClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  ColorBarRow& model_;
  QLineEdit* minVal_;
  QLineEdit* maxVal_;
  QLineEdit* pathText_;
  RowBarView* bar_;
  QPushButton* selectButton_;
  QWidget* marker_;
  QLabel* note_;
};

}  // namespace tintora
