#pragma once

#include "util/file_dialog.h"

namespace tintora {

// The common file dialogs of comdlg32 in their wide form (GetOpenFileNameW, GetSaveFileNameW), so
// that folders and names in any script and paths of any length the buffers hold go through; Windows
// only. A name longer than the buffer throws nameDoesNotFit; Cancel returns false.
class Win32FileDialogService : public FileDialogService {
 public:
  bool show(FileDialogRequest& request) override;
};

}  // namespace tintora
