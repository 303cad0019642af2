#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "colour/mouse_capture.h"
#include "colour/screen_service.h"
#include "colour/system_color_dialog.h"
#include "util/services.h"

namespace tintora::testing {

// A screen that is an image: pixels row by row (COLORREF), a pointer that tests move, and switches
// that make it refuse to be read, as some sessions do.
class FakeScreen : public ScreenService {
 public:
  FakeScreen(int width, int height, int32_t fill = 0) : width(width), height(height), pixels(width * height, fill) {}

  void set(int x, int y, int32_t color) { pixels.at(std::size_t(y) * width + x) = color; }
  int32_t at(int x, int y) const { return pixels.at(std::size_t(y) * width + x); }

  std::optional<ScreenPoint> cursorPosition() override {
    ++cursorQueries;
    if (!readable) return std::nullopt;
    return pointer;
  }
  std::optional<int32_t> pixelAt(ScreenPoint p) override {
    ++pixelReads;
    if (!readable || p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return std::nullopt;
    return at(p.x, p.y);
  }
  std::optional<ScreenSize> screenSize() override {
    ++sizeQueries;
    if (!sizeKnown) return std::nullopt;
    return ScreenSize{width, height};
  }

  int width, height;
  std::vector<int32_t> pixels;
  ScreenPoint pointer;
  bool readable = true;  // false: cursor and pixels cannot be read
  bool sizeKnown = true;
  int cursorQueries = 0, pixelReads = 0, sizeQueries = 0;
};

class FakeCapture : public MouseCapture {
 public:
  void capture(WindowRef window) override {
    captured = window;
    ++captures;
  }
  void release() override { ++releases; }
  WindowRef captured = nullptr;
  int captures = 0, releases = 0;
};

// The system colour dialog: records what it was shown with and answers as told; may define a custom
// colour the way a user would.
class FakeSystemDialog : public SystemColorDialog {
 public:
  bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) override {
    calls.push_back({owner, centreOnOwner, color, customColors});
    if (defineCustom) customColors[0] = *defineCustom;
    if (!confirm) return false;
    color = answer;
    return true;
  }
  struct Call {
    WindowRef owner;
    bool centreOnOwner;
    int32_t initial;
    CustomColors customShown;
  };
  std::vector<Call> calls;
  bool confirm = true;
  int32_t answer = 0;
  std::optional<int32_t> defineCustom;
};

// The colour dialog's three fakes, installed for the life of the object, over a screen of one colour.
struct ColourFakes {
  ColourFakes(int width, int height, int32_t fill) : screen(width, height, fill) {}
  FakeScreen screen;
  FakeCapture capture;
  FakeSystemDialog systemDialog;
  ScopedService<ScreenService> screenScope{screen};
  ScopedService<MouseCapture> captureScope{capture};
  ScopedService<SystemColorDialog> dialogScope{systemDialog};
};

}  // namespace tintora::testing
