/*
 * Asks for a colour with Qt's modal colour dialog. The handle keeps a start colour and a target
 * swatch, which have to be set before showModal, and an accepted choice goes straight into the
 * swatch.
 */
#include "controls/qcolor_dialog_qt.h"

#include <QApplication>
#include <QColorDialog>

#include "controls/color_picker_model.h"
#include "lut/color_eval.h"

namespace tintora {

namespace {
class QColorDialogHandle : public ColourDialogHandle {
 public:
  void setCurrentColor(int32_t color) override { current_ = color; }
  void setCP(ColorPicker* swatch) override { swatch_ = swatch; }
  void showModal() override {
    QColorDialog dialog(QColor(ColorRed(current_), ColorGreen(current_), ColorBlue(current_)),
                        QApplication::activeWindow());
    // After Cancel, or with no swatch set, the choice goes nowhere.
    if (dialog.exec() != QDialog::Accepted || !swatch_) return;
    const QColor chosen = dialog.selectedColor();
    swatch_->setColor(composeColor(chosen.red(), chosen.green(), chosen.blue()));
  }

 private:
  int32_t current_ = 0;
  ColorPicker* swatch_ = nullptr;
};
}  // namespace

std::unique_ptr<ColourDialogHandle> QColorDialogFactory::create() {
  return std::make_unique<QColorDialogHandle>();
}

}  // namespace tintora
