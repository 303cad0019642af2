/*
 * Shows the control as one clickable icon. The constructor puts a drawn pixmap in a label and
 * filters the label's events; a left-button release there opens the editor through the model. The
 * editor's window is made before a click can arrive, and the model, held by reference, must
 * outlive the widget.
 */
#include "host/lut_control_widget.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "editorwindows/editor_window.h"
#include "util/geometry_qt.h"
#include "util/pixmap_qt.h"
#include "util/runtime_error.h"

namespace tintora {

QPixmap LutControlWidget::iconPixmap(int size) {
  return paintedPixmap(size, [](QPainter& p, qreal s) {
    // A palette of three colour bands under a drop: colouring by value.
    QLinearGradient ramp(0, 0, s, 0);
    ramp.setColorAt(0.0, QColor(30, 60, 160));
    ramp.setColorAt(0.5, QColor(250, 220, 60));
    ramp.setColorAt(1.0, QColor(200, 30, 30));
    // The outline grows with the icon but never falls below 1: s = 48 gives 2, s = 16 gives 1.
    p.setPen(QPen(QColor(40, 40, 40), qMax(1.0, s / 24)));
    p.setBrush(ramp);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.56, s * 0.88, s * 0.34), s * 0.08, s * 0.08);
    QPainterPath drop;
    // Two mirrored curves about the middle, from the tip down to 0.52 and back, end just above the
    // band, which starts at 0.56.
    drop.moveTo(s * 0.5, s * 0.06);
    drop.cubicTo(s * 0.78, s * 0.32, s * 0.74, s * 0.52, s * 0.5, s * 0.52);
    drop.cubicTo(s * 0.26, s * 0.52, s * 0.22, s * 0.32, s * 0.5, s * 0.06);
    p.setBrush(QColor(40, 150, 90));
    p.drawPath(drop);
  });
}

LutControlWidget::LutControlWidget(LUTCtl& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("LUTCtl1");
  resize(twipsSize(435, 450));
  iconImg_ = new QLabel(this);
  iconImg_->setObjectName("IconImg");
  // The label reaches past the control's edges: -45 + 480 meets its width of 435, while -15 + 480
  // runs 15 beyond its height of 450.
  iconImg_->setGeometry(twipsRect(-45, -15, 480, 480));
  iconImg_->setScaledContents(true);
  iconImg_->setPixmap(iconPixmap(48));
  iconImg_->setToolTip(QString::fromUtf8("Affecte des couleurs"));
  iconImg_->installEventFilter(this);
  editorWindow_ = std::make_unique<EditorWindow>(model_.editor());
}

LutControlWidget::~LutControlWidget() = default;

bool LutControlWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == iconImg_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    runGuarded([this] { model_.showCLut(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tintora
