#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "colour/screen_service.h"

namespace tintora {

// The two screen sampling modes of the colour dialog: the pick mode follows the pixel under the
// pointer, the 5 x 5 mode the average of the 5 x 5 pixels around it. The view runs the timers and
// calls the ticks; a tick returns the new current colour, or nothing when the pointer has not moved
// or the screen could not be read (the colour then stays as it was).
class SamplingModel {
 public:
  static constexpr int kPickInterval = 50;   // milliseconds
  static constexpr int kAreaInterval = 100;  // milliseconds
  static constexpr int kAreaSide = 5;
  static constexpr int kCellCount = kAreaSide * kAreaSide;
  static constexpr int kCentreCell = 12;

  // Timer intervals: 0 while stopped. Each button starts one timer; ending stops both.
  int pickInterval() const { return pickInterval_; }
  int areaInterval() const { return areaInterval_; }
  bool sampling() const { return pickInterval_ > 0 || areaInterval_ > 0; }
  bool panelVisible() const { return panelVisible_; }

  void startPick();
  void startArea();  // also shows the enlargement panel
  void end();        // stops both timers and hides the panel

  std::optional<int32_t> pickTick(ScreenService& screen);
  std::optional<int32_t> areaTick(ScreenService& screen);

  // Cell i shows the pixel at column i mod 5, row i div 5 of the area; the pointer's pixel is cell 12.
  int32_t cellColor(int cell) const { return cells_.at(cell); }
  ScreenSize screenSize() const { return screen_; }

 private:
  int pickInterval_ = 0;
  int areaInterval_ = 0;
  bool panelVisible_ = false;
  // Zero at creation and kept across showings: a pointer resting at (0, 0) yields no first sample.
  ScreenPoint lastPick_;
  ScreenPoint lastArea_;
  ScreenSize screen_;
  std::array<int32_t, kCellCount> cells_{};
};

}  // namespace tintora
