#pragma once

#include "util/file_dialog.h"

namespace tintora {

// The common file dialogs of comdlg32 (GetOpenFileNameA, GetSaveFileNameA); Windows only.
class Win32FileDialogService : public FileDialogService {
 public:
  bool show(FileDialogRequest& request) override;
};

}  // namespace tintora
