#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tintora {

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Reading the screen for the colour dialog's sampling modes. Every query may fail (a session that
// does not allow reading the screen, a pointer outside every screen): failures give no value and the
// caller leaves its colour as it was.
class ScreenService {
 public:
  virtual ~ScreenService() = default;
  // The pointer's position in screen pixels.
  virtual std::optional<ScreenPoint> cursorPosition() = 0;
  // The colour (COLORREF) of one screen pixel.
  virtual std::optional<int32_t> pixelAt(ScreenPoint point) = 0;
  // The pixels of an area, row by row (width x height entries), each empty where it cannot be read.
  // The default reads pixel by pixel; a backend that can copy a block at once overrides it.
  virtual std::vector<std::optional<int32_t>> grabArea(ScreenPoint topLeft, int width, int height);
  // The size of the screen in pixels (the primary screen).
  virtual std::optional<ScreenSize> screenSize() = 0;
};

}  // namespace tintora
