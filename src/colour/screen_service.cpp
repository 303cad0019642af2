/*
 * Builds an area's pixels row by row from single pixelAt() calls, so column c of row r is entry r
 * * width + c; a width or height of zero or less gives an empty list.
 */
#include "colour/screen_service.h"

namespace tintora {

std::vector<std::optional<int32_t>> ScreenService::grabArea(ScreenPoint topLeft, int width, int height) {
  std::vector<std::optional<int32_t>> pixels;
  if (width <= 0 || height <= 0) return pixels;
  pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) pixels.push_back(pixelAt({topLeft.x + column, topLeft.y + row}));
  return pixels;
}

}  // namespace tintora
