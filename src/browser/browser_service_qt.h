#pragma once

#include <QPointer>

#include "browser/lut_browser_window.h"
#include "editor/browser_link.h"

namespace tintora {

// Opens the one LUT browser window over the editor: created on first use, owned by the window that is
// modal at that time (the editor's), given the editor's data range, and shown modally. A choice sets
// the editor's table and then its no-data colour.
class QtLutBrowserService : public LutBrowserService {
 public:
  void openBrowser(LutEditor& editor) override;
  // The window, if it was created and not unloaded.
  LutBrowserWindow* window() const { return window_; }
  // Unloads the window; the next opening creates it again. (The program's end leaves it to its owner.)
  void unload();

 private:
  QPointer<LutBrowserWindow> window_;
};

}  // namespace tintora
