#pragma once

#include <QWidget>

#include "controls/color_table_row_model.h"

class QComboBox;
class QLineEdit;

namespace tintora {

class ColorPickerWidget;

// The face of a stop row: value box, method list and swatch. It shows whichever row model it is
// bound to (the editor binds its few widgets to the rows in view) and forwards the user's edits.
class ColorTableRowWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ColorTableRowWidget(QWidget* parent = nullptr);

  ColorTableRow* row() const { return row_; }
  // Shows another row; an edit in progress in the old one is committed to it first.
  void bind(ColorTableRow* row);
  // Lets go of a row that no longer exists, reporting nothing to it.
  void drop();
  // Shows the bound row's state again; pushes nothing back into the row.
  void refresh();
  // Ends an edit in progress: a focused value box loses the focus (and so reports its value).
  void commitEdit();

  QLineEdit* valueBox() const { return txtValue_; }
  QComboBox* methodList() const { return cmbMethod_; }
  ColorPickerWidget* swatch() const { return swatch_; }

 signals:
  // After the user's edit has reached the row (its events have run).
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ColorTableRow* row_ = nullptr;
  QLineEdit* txtValue_;
  QComboBox* cmbMethod_;
  ColorPickerWidget* swatch_;
};

}  // namespace tintora
