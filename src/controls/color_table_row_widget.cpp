#include "controls/color_table_row_widget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "controls/color_picker_widget.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/runtime_error.h"

namespace tintora {

ColorTableRowWidget::ColorTableRowWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("ColorTableRow1");
  resize(twipsSize(2955, 345));
  txtValue_ = new QLineEdit(this);
  txtValue_->setObjectName("txtValue");
  txtValue_->setGeometry(twipsRect(0, 0, 990, 315));
  txtValue_->setToolTip("Min value");
  txtValue_->installEventFilter(this);
  cmbMethod_ = new QComboBox(this);
  cmbMethod_->setObjectName("cmbMethod");
  cmbMethod_->setGeometry(twipsRect(1095, 0, 1215, 315));
  cmbMethod_->setFocusPolicy(Qt::StrongFocus);
  cmbMethod_->installEventFilter(this);
  for (const char* name : kMethodNames) cmbMethod_->addItem(name);
  swatch_ = new ColorPickerWidget(static_cast<ColorPicker*>(nullptr), this);
  swatch_->setObjectName("ColorPicker1");
  swatch_->setGeometry(twipsRect(2490, 45, 285, 180));

  connect(txtValue_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (row_) row_->setValueText(stdText(text));
  });
  connect(cmbMethod_, &QComboBox::activated, this, [this](int index) {
    if (!row_) return;
    runGuarded([&] { row_->cmbMethod_Click(index); });
    emit edited();
  });
  connect(swatch_, &ColorPickerWidget::clicked, this, [this] { emit edited(); });
}

void ColorTableRowWidget::bind(ColorTableRow* row) {
  if (row == row_) return;
  commitEdit();
  row_ = row;
  swatch_->setModel(row ? &row->ColorPicker1 : nullptr);
  refresh();
}

void ColorTableRowWidget::drop() {
  row_ = nullptr;
  swatch_->setModel(nullptr);
  if (txtValue_->hasFocus()) txtValue_->clearFocus();
}

void ColorTableRowWidget::refresh() {
  if (!row_) return;
  const QSignalBlocker blockText(txtValue_);
  const QSignalBlocker blockList(cmbMethod_);
  const QString text = qText(row_->valueText());
  if (txtValue_->text() != text) txtValue_->setText(text);
  txtValue_->setEnabled(row_->valueBoxEnabled());
  if (row_->GetMode() < cmbMethod_->count()) {
    cmbMethod_->setCurrentIndex(row_->GetMode());
  } else {
    cmbMethod_->setCurrentIndex(-1);
  }
  swatch_->update();
}

void ColorTableRowWidget::commitEdit() {
  if (txtValue_->hasFocus()) txtValue_->clearFocus();
}

bool ColorTableRowWidget::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over a list that is not being used scrolls the rows instead of changing the method.
  if (watched == cmbMethod_ && event->type() == QEvent::Wheel && !cmbMethod_->hasFocus()) {
    if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), event);
    return true;
  }
  // Leaving the window or opening the box's own menu is no loss of the focus within the editor.
  if (watched == txtValue_ && event->type() == QEvent::FocusOut && row_ &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    runGuarded([this] { row_->txtValue_LostFocus(); });
    refresh();
    emit edited();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tintora
