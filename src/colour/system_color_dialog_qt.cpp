#include "colour/system_color_dialog_qt.h"

#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "lut/channels_qt.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// The centre of `around`, less half the dialog, rounded halves to even.
QPoint centred(const QRect& around, const QSize& dialog) {
  return QPoint(int(roundHalfEven(around.left() + around.width() / 2.0 - dialog.width() / 2.0)),
                int(roundHalfEven(around.top() + around.height() / 2.0 - dialog.height() / 2.0)));
}

// Moves the dialog when it is first shown, once its final size is known, and then steps aside.
class CentreOnShow : public QObject {
 public:
  CentreOnShow(QWidget* dialog, QRect around) : QObject(dialog), dialog_(dialog), around_(around) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Show) {
      dialog_->removeEventFilter(this);
      dialog_->move(centred(around_, dialog_->frameGeometry().size()));
    }
    return false;
  }

 private:
  QWidget* dialog_;
  QRect around_;
};

}  // namespace

bool QtSystemColorDialog::choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) {
  auto* ownerWidget = static_cast<QWidget*>(owner);
  for (int i = 0; i < int(customColors.size()); ++i) QColorDialog::setCustomColor(i, qColorOf(customColors[i]));

  // Qt's own dialog, so that it can be placed the same way on every platform.
  QColorDialog dialog(qColorOf(color), ownerWidget ? ownerWidget->window() : nullptr);
  dialog.setObjectName("systemColorDialog");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  QRect around;
  if (centreOnOwner && ownerWidget) {
    around = ownerWidget->window()->frameGeometry();
  } else if (QScreen* screen = ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen()) {
    around = screen->geometry();
  }
  // The owner may lie near a screen edge; the dialog is centred on it all the same.
  if (!around.isNull()) dialog.installEventFilter(new CentreOnShow(&dialog, around));

  const bool confirmed = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < int(customColors.size()); ++i) {
    // An untouched entry keeps its stored bytes (the unset entries carry 254 in their high byte too).
    const int32_t shown = colorRefOf(QColorDialog::customColor(i));
    if (shown != (customColors[i] & 0xFFFFFF)) customColors[i] = shown;
  }
  if (!confirmed) return false;
  color = colorRefOf(dialog.selectedColor());
  return true;
}

}  // namespace tintora
