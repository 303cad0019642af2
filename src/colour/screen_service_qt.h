#pragma once

#include "colour/screen_service.h"

namespace tintora {

// The screen through Qt: the pointer from QCursor, pixels from a grab of the primary screen. Where
// the session does not allow grabbing (some Wayland compositors) the grab is empty and every pixel
// unreadable.
class QtScreenService : public ScreenService {
 public:
  std::optional<ScreenPoint> cursorPosition() override;
  std::optional<int32_t> pixelAt(ScreenPoint point) override;
  std::vector<std::optional<int32_t>> grabArea(ScreenPoint topLeft, int width, int height) override;
  std::optional<ScreenSize> screenSize() override;
};

}  // namespace tintora
