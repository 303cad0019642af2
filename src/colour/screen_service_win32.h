#pragma once

#include "colour/screen_service.h"

namespace tintora {

// The screen through user32 and gdi32: the pointer from GetCursorPos, each pixel from the window
// under it (WindowFromPoint, GetDC, GetPixel), with a one-pixel BitBlt copy for windows whose pixels
// GetPixel cannot read. Compiled only on Windows.
class Win32ScreenService : public ScreenService {
 public:
  std::optional<ScreenPoint> cursorPosition() override;
  std::optional<int32_t> pixelAt(ScreenPoint point) override;
  std::optional<ScreenSize> screenSize() override;
};

}  // namespace tintora
