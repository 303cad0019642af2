#include "colour/palette.h"

#include "colour/hsl.h"
#include "util/numbers.h"

namespace tintora {

int32_t PaletteColor(int x, int y) {
  if (x < 0 || y < 0 || x >= kPaletteWidth || y >= kPaletteHeight) return kPaletteFrameColor;
  if (y == 0 || x == kPaletteWidth - 1) return kPaletteFrameColor;
  // Columns 0..141 go once around the circle, the last one back at red. Rows 1..73: luminance 235
  // (near white) at the top, the pure hues (120) on the middle row 37, black (0) at the bottom.
  const int columns = kPaletteWidth - 1, middle = 37, bottom = kPaletteHeight - 1;
  int hue = int(roundHalfEven(x * double(modHSL::kHslMax) / (columns - 1)));
  if (hue >= modHSL::kHslMax) hue -= modHSL::kHslMax;
  const double pure = modHSL::kHslMax / 2.0;
  const double luminance =
      y <= middle ? pure + (middle - y) * (235 - pure) / (middle - 1) : (bottom - y) * pure / (bottom - middle);
  const auto level = int16_t(roundHalfEven(luminance));
  // The ramps' half-unit offsets leave a trace of colour at luminance 0: the bottom row is black.
  if (level == 0) return 0;
  return modHSL::HslToRgb({int16_t(hue), int16_t(modHSL::kHslMax), level});
}

}  // namespace tintora
