#include "colour/color_dialog_model.h"

#if __has_include("controls/color_picker_model.h")
#include "controls/color_picker_model.h"
#define TINTORA_HAS_COLOR_PICKER 1
#endif

namespace tintora {

void writeSwatchColor(ColorPicker* swatch, int32_t color) {
#ifdef TINTORA_HAS_COLOR_PICKER
  if (swatch) swatch->setColor(color);
#else
  (void)swatch;
  (void)color;
#endif
}

}  // namespace tintora
