#pragma once

#include "util/file_dialog.h"

namespace tintora {

// The common file dialogs of comdlg32 in their wide form (GetOpenFileNameW, GetSaveFileNameW), so
// that folders and names in any script and paths of any length the buffers hold go through; Windows
// only. A name longer than the buffer throws nameDoesNotFit; Cancel returns false.
class Win32FileDialogService : public FileDialogService {
 public:
  // How the program's windows give their native window, for an owner that is one of them; without
  // it such an owner shows the dialog unowned.
  using NativeWindowOf = NativeWindow (*)(QWidget* window);
  explicit Win32FileDialogService(NativeWindowOf nativeOf = nullptr) : nativeOf_(nativeOf) {}
  bool show(FileDialogRequest& request) override;

 private:
  NativeWindowOf nativeOf_;
};

}  // namespace tintora
