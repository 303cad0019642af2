#pragma once

#include "util/services.h"

namespace tintora {

class LutEditor;

// The editor's window as the editor sees it. The Qt program answers with the editor's window; tests
// install a fake that records the calls.
class EditorWindowService {
 public:
  virtual ~EditorWindowService() = default;
  // Shows the editor's window modally and on top; returns when it is hidden.
  virtual void showModal(const LutEditor& editor) = 0;
  virtual void hide(const LutEditor& editor) = 0;
  // The window, as the owner of the dialogs the editor opens; null when it has none.
  virtual DialogOwner windowOf(const LutEditor& editor) = 0;
};

}  // namespace tintora
