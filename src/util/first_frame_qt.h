#pragma once

#include <functional>

class QObject;

namespace tintora {

// Runs then once, when the first frame of a window has been painted and sent to the screen: of the
// window itself when watched is a top-level widget, of any window when it is the application.
void afterFirstFrame(QObject* watched, std::function<void()> then);

}  // namespace tintora
