#pragma once

#include "util/services.h"

namespace tintora {

// Sends every mouse press, wherever on the screen it happens, to one window until released: the
// sampling modes end at the next click anywhere.
class MouseCapture {
 public:
  virtual ~MouseCapture() = default;
  virtual void capture(WindowRef window) = 0;
  virtual void release() = 0;
};

}  // namespace tintora
