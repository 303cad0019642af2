#pragma once

#include "controls/colour_dialog_link.h"

namespace tintora {

// Stands in for the program's own colour dialog: each handle opens Qt's colour dialog.
class QColorDialogFactory : public ColourDialogFactory {
 public:
  std::unique_ptr<ColourDialogHandle> create() override;
};

}  // namespace tintora
