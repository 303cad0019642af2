#include "colour/sampling_model.h"

#include "lut/color_eval.h"
#include "util/numbers.h"

namespace tintora {

void SamplingModel::startPick() {
  pickInterval_ = kPickInterval;
}

void SamplingModel::startArea() {
  areaInterval_ = kAreaInterval;
  panelVisible_ = true;
}

void SamplingModel::end() {
  pickInterval_ = 0;
  areaInterval_ = 0;
  panelVisible_ = false;
}

std::optional<int32_t> SamplingModel::pickTick(ScreenService& screen) {
  const std::optional<ScreenPoint> point = screen.cursorPosition();
  if (!point || *point == lastPick_) return std::nullopt;
  lastPick_ = *point;
  return screen.pixelAt(*point);
}

std::optional<int32_t> SamplingModel::areaTick(ScreenService& screen) {
  if (screen_.width == 0) {
    if (const auto size = screen.screenSize()) screen_ = *size;
  }
  // Without the screen's size every cell would count as outside and the average turn black.
  if (screen_.width <= 0 || screen_.height <= 0) return std::nullopt;
  const std::optional<ScreenPoint> point = screen.cursorPosition();
  if (!point || *point == lastArea_) return std::nullopt;
  lastArea_ = *point;

  constexpr int half = kAreaSide / 2;
  const auto pixels = screen.grabArea({point->x - half, point->y - half}, kAreaSide, kAreaSide);
  std::array<int32_t, kCellCount> cells = cells_;
  bool anyRead = false;
  for (int i = 0; i < kCellCount; ++i) {
    const int64_t x = int64_t(point->x) + i % kAreaSide - half;
    const int64_t y = int64_t(point->y) + i / kAreaSide - half;
    if (x >= 0 && x < screen_.width && y >= 0 && y < screen_.height) {
      if (std::size_t(i) < pixels.size() && pixels[i]) {
        cells[i] = *pixels[i];
        anyRead = true;
      }  // an unreadable pixel keeps its cell's colour
    } else {
      cells[i] = 0;  // outside the screen: black, which pulls the average towards black
    }
  }
  // Nothing on the screen could be read (a session that forbids it): leave everything as it was.
  if (!anyRead) return std::nullopt;
  cells_ = cells;

  int red = 0, green = 0, blue = 0;
  for (const int32_t cell : cells_) {
    red += ColorRed(cell);
    green += ColorGreen(cell);
    blue += ColorBlue(cell);
  }
  // A sum of integers over 25 is never halfway, so the rounding has no ties.
  return composeColor(int(roundHalfEven(red / double(kCellCount))), int(roundHalfEven(green / double(kCellCount))),
                      int(roundHalfEven(blue / double(kCellCount))));
}

}  // namespace tintora
