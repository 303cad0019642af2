#pragma once

#include "colour/system_color_dialog.h"

namespace tintora {

// Qt's colour dialog with the system colour dialog's contract: the initial colour preselected, the
// custom colours shown and taken back, the dialog centred on its owner (a QWidget*) or on the screen.
class QtSystemColorDialog : public SystemColorDialog {
 public:
  bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) override;
};

}  // namespace tintora
