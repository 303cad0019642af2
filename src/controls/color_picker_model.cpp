#include "controls/color_picker_model.h"

#include "util/services.h"

namespace tintora {

ColorPicker::~ColorPicker() = default;

void ColorPicker::setColor(int32_t color) {
  currentColor_ = color;
  int32_t reported = color;
  if (colorSet) colorSet(reported);
}

void ColorPicker::UserControl_Click() {
  if (!dialog_) {
    // A program built without any colour dialog leaves the swatch as it is rather than failing.
    if (!installed<ColourDialogFactory>()) return;
    dialog_ = use<ColourDialogFactory>().create();
  }
  if (const std::optional<int32_t> chosen = dialog_->choose(currentColor_)) setColor(*chosen);
}

}  // namespace tintora
