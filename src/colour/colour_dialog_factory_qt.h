#pragma once

#include "controls/colour_dialog_link.h"

namespace tintora {

// Creates the colour dialog window (frmColorRef) for a swatch.
class QtColourDialogFactory : public ColourDialogFactory {
 public:
  std::unique_ptr<ColourDialog> create() override;
};

// Installs, for the life of the program, the colour dialog factory and the services it needs: the
// screen (Win32 pixels on Windows, Qt elsewhere), the mouse capture and the system colour dialog.
void installColourDialogServices();

}  // namespace tintora
