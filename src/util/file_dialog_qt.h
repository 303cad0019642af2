#pragma once

#include "util/file_dialog.h"

namespace tintora {

// The common file dialog on Qt's own file dialog, with the same title, initial folder, filters,
// default extension and the flags the program uses: the must-exist, create and overwrite questions
// and multiple selection. There is no read-only box to hide.
class QtFileDialogService : public FileDialogService {
 public:
  bool show(FileDialogRequest& request) override;
};

}  // namespace tintora
