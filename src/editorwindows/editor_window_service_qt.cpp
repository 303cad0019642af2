/*
 * Passes each request about an editor on to the window showing it, looked up through
 * EditorWindow::of at every call; with no window, showing and hiding do nothing.
 */
#include "editorwindows/editor_window_service_qt.h"

#include "editorwindows/editor_window.h"

namespace tintora {

void QtEditorWindowService::showModal(const LutEditor& editor) {
  if (EditorWindow* window = EditorWindow::of(editor)) window->showModal();
}

void QtEditorWindowService::hide(const LutEditor& editor) {
  if (EditorWindow* window = EditorWindow::of(editor)) window->done(QDialog::Accepted);
}

DialogOwner QtEditorWindowService::windowOf(const LutEditor& editor) {
  return EditorWindow::of(editor);
}

}  // namespace tintora
