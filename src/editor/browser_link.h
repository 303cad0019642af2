#pragma once

namespace tintora {

class LutEditor;

// The LUT browser as the editor's browser button sees it: opens it modally, owned by the editor,
// over the editor's data range; a choice there lands in the editor through SetLutTable and
// setNoDataColor.
class LutBrowserService {
 public:
  virtual ~LutBrowserService() = default;
  virtual void openBrowser(LutEditor& editor) = 0;
};

}  // namespace tintora
