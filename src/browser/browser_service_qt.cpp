/*
 * Runs the shared browser window modally on the editor's data range and classes, then writes a
 * choice, if one was made, back to the editor.
 */
#include "browser/browser_service_qt.h"

#include <QApplication>

#include "editor/editor_model.h"
#include "editor/range_class_data.h"

namespace tintora {

void QtLutBrowserService::unload() {
  if (window_) delete window_.data();
}

void QtLutBrowserService::openBrowser(LutEditor& editor) {
  if (!window_) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    window_ = new LutBrowserWindow(owner);
  }
  LutBrowser& browser = window_->model();
  browser.setDataMax(editor.dataMax());
  browser.setDataMin(editor.dataMin());
  browser.setClassData(classDataOf(editor.range()));
  browser.relist();
  const std::optional<LutBrowser::Choice> choice = window_->choose();
  // The pointer is tested again because the window may be destroyed while choose() runs; the
  // choice is a local, applied after the unload.
  if (window_ && window_->unloadRequested()) unload();
  if (choice) {
    editor.SetLutTable(choice->table);
    editor.setNoDataColor(choice->noDataColor);
  }
}

}  // namespace tintora
