/*
 * Passes a colour on to a swatch's setColor(), ignoring a null swatch.
 */
#include "colour/color_dialog_model.h"
#include "controls/color_picker_model.h"

namespace tintora {

void writeSwatchColor(ColorPicker* swatch, int32_t color) {
  if (swatch) swatch->setColor(color);
}

}  // namespace tintora
