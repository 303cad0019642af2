#pragma once

#include <QPointer>
#include <QWidget>

#include "colour/mouse_capture.h"

namespace tintora {

// Captures the mouse for a QWidget (the WindowRef): on X11 and Windows every press anywhere then
// reaches that widget until it is released.
class QtMouseCapture : public MouseCapture {
 public:
  void capture(WindowRef window) override;
  void release() override;

 private:
  QPointer<QWidget> captured_;
};

}  // namespace tintora
