#pragma once

#include "colour/system_color_dialog.h"

namespace tintora {

// comdlg32's ChooseColorA, placed by a thread-local CBT hook that moves the dialog when it is first
// activated and then removes itself. The owner is a native window handle (HWND). Compiled only on
// Windows.
class Win32SystemColorDialog : public SystemColorDialog {
 public:
  bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) override;
};

}  // namespace tintora
