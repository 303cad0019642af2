#pragma once

#include "util/services.h"

namespace tintora {

// Topmost placement of a native window (the WindowRef is an HWND) through SetWindowPos; the window
// keeps its place and size. A null window is left alone; a failing call throws RuntimeError with the
// system's error code.
class Win32TopmostPlacement : public TopmostPlacement {
 public:
  void setTopmost(WindowRef window, bool onTop) override;
};

}  // namespace tintora
