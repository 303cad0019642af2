#pragma once

#include "host/automation.h"

namespace tintora {

// The question about a silent host as a message box owned by the window the user works in (the
// editor, after OK): "Keep waiting" (also Esc and the close box) or "Stop".
class QtSilentHostQuestion : public SilentHostQuestion {
 public:
  bool keepWaiting(int waitedMs, const std::function<bool()>& answered) override;
};

}  // namespace tintora
