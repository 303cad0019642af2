#include "browser/browser_service_qt.h"

#include <QApplication>

#include "editor/editor_model.h"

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
  browser.chosen = [&editor](const LutTable& lut, int32_t noDataColor) {
    editor.SetLutTable(lut);
    editor.setNoDataColor(noDataColor);
  };
  browser.relist();
  window_->showModal();
  if (window_ && window_->unloadRequested()) unload();
}

}  // namespace tintora
