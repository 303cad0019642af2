#include "controls/color_table_row_widget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include "controls/color_picker_widget.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
constexpr int kRowTwips = 300;

// The width a line edit shows text in: its contents less the frame and the edit's own two-pixel
// margins on each side.
int textRoom(const QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->rect();
  option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  const QMargins margins = box->textMargins();
  return contents.width() - margins.left() - margins.right() - 4;
}

// A number's text with its exponent written short: 1.397715E9 for 1.397715E+09.
QString shortExponent(QString text) {
  const qsizetype e = text.indexOf('E');
  if (e < 0 || e + 1 >= text.size()) return text;
  qsizetype digits = e + 1;
  const bool negative = text[digits] == '-';
  if (text[digits] == '+' || negative) ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  return text.left(e + 1) + (negative ? "-" : "") + text.mid(digits);
}

// What a value box not being typed in shows: the row's text where it fits; else the value with its
// exponent written short and as many significant digits as then fit (1.3977E9 for 1.397715E+09,
// not the tail 97715E+09 of the whole text). The row keeps its own text, and the box shows it whole
// again as soon as it is typed in.
QString fittedText(const QLineEdit* box, const std::string& text) {
  const QString whole = qText(text);
  const int room = textRoom(box);
  const QFontMetrics metrics = box->fontMetrics();
  if (metrics.horizontalAdvance(whole) <= room) return whole;
  const char separator = decimalSeparator();
  if (!isNumericText(text, separator)) return whole;
  const double value = textToNumber(text, separator);
  QString shorter = whole;
  for (int digits = 7; digits >= 1; --digits) {
    shorter = shortExponent(qText(numberToText(value, separator, digits)));
    if (metrics.horizontalAdvance(shorter) <= room) break;
  }
  return shorter;
}
}  // namespace

ColorTableRowWidget::ColorTableRowWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("ColorTableRow1");
  resize(twipsSize(2955, 345));
  txtValue_ = new QLineEdit(this);
  txtValue_->setObjectName("txtValue");
  // The designed 315 twips are a pixel taller than the 300-twip row: the boxes keep to the row, so
  // no row cuts off their bottom edge.
  txtValue_->setGeometry(twipsRect(0, 0, 990, kRowTwips));
  txtValue_->setToolTip("Min value");
  txtValue_->installEventFilter(this);
  cmbMethod_ = new QComboBox(this);
  cmbMethod_->setObjectName("cmbMethod");
  cmbMethod_->setGeometry(twipsRect(1095, 0, 1215, kRowTwips));
  cmbMethod_->setFocusPolicy(Qt::StrongFocus);
  cmbMethod_->installEventFilter(this);
  // What each method does to the blend towards the next stop.
  static const char* const kMethodHelp[] = {
      "Lin: blends evenly from this stop's colour to the next",
      "Log: keeps near this stop's colour and turns to the next late (t\xc2\xb2)",
      "Exp: turns to the next stop's colour early (\xe2\x88\x9at)",
      "Log+: as Log, more strongly (t\xe2\x81\xb4)",
      "Exp+: as Exp, more strongly (t to the power 0.3)",
      "None: this stop's colour up to the next stop, without a blend",
  };
  for (int i = 0; i < 6; ++i) {
    cmbMethod_->addItem(kMethodNames[i]);
    cmbMethod_->setItemData(i, QString::fromUtf8(kMethodHelp[i]), Qt::ToolTipRole);
  }
  cmbMethod_->setToolTip(cmbMethod_->itemData(0, Qt::ToolTipRole).toString());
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
  const QString text = txtValue_->hasFocus() ? qText(row_->valueText()) : fittedText(txtValue_, row_->valueText());
  if (txtValue_->text() != text) txtValue_->setText(text);
  txtValue_->setEnabled(row_->valueBoxEnabled());
  if (row_->GetMode() < cmbMethod_->count()) {
    cmbMethod_->setCurrentIndex(row_->GetMode());
  } else {
    cmbMethod_->setCurrentIndex(-1);
  }
  cmbMethod_->setToolTip(cmbMethod_->currentData(Qt::ToolTipRole).toString());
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
  // Typing starts from the row's whole text, not the shorter form shown while the box is idle.
  if (watched == txtValue_ && event->type() == QEvent::FocusIn && row_) {
    const QSignalBlocker block(txtValue_);
    const QString whole = qText(row_->valueText());
    if (txtValue_->text() != whole) txtValue_->setText(whole);
  }
  // Enter takes the typed value, as leaving the box does, and stays with the box: the window's
  // default button (the editor's OK) is not pressed by it.
  if (watched == txtValue_ && event->type() == QEvent::KeyPress && row_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      runGuarded([this] { row_->txtValue_LostFocus(); });
      refresh();
      emit edited();
      return true;
    }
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
