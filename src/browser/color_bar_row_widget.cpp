#include "browser/color_bar_row_widget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <cmath>

#include "browser/row_bar_view.h"
#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/runtime_error.h"

namespace tintora {

ColorBarRowWidget::ColorBarRowWidget(ColorBarRow& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("ColorBarRow");
  resize(twipsSize(ColorBarRow::kWidth, ColorBarRow::kHeight));

  // The path box lies under the bar: created first, so the bar covers its lower part.
  pathText_ = new QLineEdit(this);
  pathText_->setObjectName("Pathtxt");
  pathText_->setGeometry(twipsRect(1200, 90, 4455, 465));
  pathText_->setReadOnly(true);
  pathText_->setFrame(false);
  pathText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pathText_->setTextMargins(2, 0, 2, 0);
  pathText_->installEventFilter(this);

  minVal_ = new QLineEdit(this);
  minVal_->setObjectName("minVal");
  minVal_->setGeometry(twipsRect(0, 240, 1215, 330));
  minVal_->setReadOnly(true);
  maxVal_ = new QLineEdit(this);
  maxVal_->setObjectName("MaxVal");
  maxVal_->setGeometry(twipsRect(5625, 240, 1215, 330));
  maxVal_->setReadOnly(true);

  bar_ = new RowBarView(model_, this);
  bar_->setObjectName("ColorBar");
  bar_->setGeometry(
      twipsRect(ColorBarRow::kBarLeft, ColorBarRow::kBarTop, ColorBarRow::kBarWidth, ColorBarRow::kBarHeight));

  selectButton_ = new QPushButton(this);
  selectButton_->setObjectName("SelectBtn");
  selectButton_->setGeometry(twipsRect(6960, 240, 495, 330));
  selectButton_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  selectButton_->setIconSize(QSize(16, 16));
  selectButton_->setToolTip("Use this LUT in the editor");
  selectButton_->setAutoDefault(false);

  // The word when the fit hides the data, in the path box's line: the row's design has no line to
  // spare below its bar.
  note_ = new QLabel(this);
  note_->setObjectName("FitNote");
  note_->setGeometry(twipsRect(1230, 90, 4395, 225));
  note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  note_->setAutoFillBackground(true);
  note_->hide();

  marker_ = new QWidget(this);
  marker_->setObjectName("Line1");
  marker_->setAutoFillBackground(true);
  marker_->hide();

  setTabOrder(minVal_, maxVal_);
  setTabOrder(maxVal_, bar_);
  setTabOrder(bar_, selectButton_);
  setTabOrder(selectButton_, pathText_);

  connect(selectButton_, &QPushButton::clicked, this, [this] {
    runGuarded([this] { model_.SelectBtn_Click(); });
    emit selectClicked();
  });
  model_.changed = [this] { refresh(); };
  refresh();
}

ColorBarRowWidget::~ColorBarRowWidget() {
  model_.changed = nullptr;
}

bool ColorBarRowWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pathText_ && event->type() == QEvent::MouseButtonPress) {
    runGuarded([this] { model_.Pathtxt_Click(); });
  }
  return QWidget::eventFilter(watched, event);
}

void ColorBarRowWidget::refresh() {
  const QString path = qText(model_.FilePath());
  if (pathText_->text() != path) pathText_->setText(path);
  pathText_->setToolTip(path);
  pathText_->setCursorPosition(0);
  // Light text on a dark ground; a click swaps the two.
  QColor ground = palette().color(QPalette::WindowText), ink = palette().color(QPalette::Base);
  if (model_.pathColorsSwapped()) std::swap(ground, ink);
  QPalette pathPalette = pathText_->palette();
  pathPalette.setColor(QPalette::Base, ground);
  pathPalette.setColor(QPalette::Text, ink);
  pathText_->setPalette(pathPalette);
  // The note on the path box's ground, in amber so it reads as a warning.
  QPalette notePalette = note_->palette();
  notePalette.setColor(QPalette::Window, ground);
  notePalette.setColor(QPalette::WindowText, QColor(0xff, 0xc0, 0x40));
  note_->setPalette(notePalette);

  // Only what changed: a text set again is laid out again, and a style file brings thousands of rows.
  const QString min = qText(model_.min()), max = qText(model_.max()), name = qText(model_.LutName());
  if (minVal_->text() != min) minVal_->setText(min);
  if (minVal_->toolTip() != name) minVal_->setToolTip(name);
  if (maxVal_->text() != max) maxVal_->setText(max);
  bar_->redraw();
  const QString note = qText(model_.fitNote());
  if (note_->toolTip() != note) {
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    note_->setFont(small);
    // As wide as its text, at the right end of the line, so the path stays readable on its left.
    const QRect line = twipsRect(1230, 90, 4395, 225);
    const QString shown = QFontMetrics(small).elidedText(note, Qt::ElideLeft, line.width() - 6);
    const int width = std::min(line.width(), QFontMetrics(small).horizontalAdvance(shown) + 6);
    note_->setGeometry(line.right() + 1 - width, line.top(), width, line.height());
    note_->setText(shown);
    note_->setToolTip(note);
    note_->setVisible(!note.isEmpty());
  }

  const RangeMarker& marker = model_.marker();
  if (marker.visible) {
    const int left = twips(static_cast<int>(std::lround(marker.left)));
    const int right = twips(static_cast<int>(std::lround(marker.right)));
    marker_->setGeometry(left, twips(ColorBarRow::kMarkerTop), std::max(1, right - left), 2);
    QPalette markerPalette = marker_->palette();
    markerPalette.setColor(QPalette::Window, qColorOf(marker.color));
    marker_->setPalette(markerPalette);
    marker_->show();
  } else {
    marker_->hide();
  }
}

}  // namespace tintora
