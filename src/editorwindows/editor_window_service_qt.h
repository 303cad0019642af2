#pragma once

#include "editor/editor_window_service.h"

namespace tintora {

// The editor window service of the Qt program: each editor's own EditorWindow.
class QtEditorWindowService : public EditorWindowService {
 public:
  void showModal(const LutEditor& editor) override;
  void hide(const LutEditor& editor) override;
  DialogOwner windowOf(const LutEditor& editor) override;
};

}  // namespace tintora
