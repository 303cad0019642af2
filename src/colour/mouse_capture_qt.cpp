/*
 * Holds the grabbing widget in a QPointer, so release() skips one destroyed since capture().
 */
#include "colour/mouse_capture_qt.h"

namespace tintora {

void QtMouseCapture::capture(WindowRef window) {
  auto* widget = static_cast<QWidget*>(window);
  if (!widget) return;
  captured_ = widget;
  widget->grabMouse();
}

void QtMouseCapture::release() {
  if (captured_) captured_->releaseMouse();
  captured_ = nullptr;
}

}  // namespace tintora
