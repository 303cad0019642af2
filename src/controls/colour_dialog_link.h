#pragma once

#include <cstdint>
#include <memory>

namespace tintora {

class ColorPicker;

// The colour dialog as a swatch sees it. A swatch creates one at its first click and keeps it for
// its life, so the dialog's state survives between clicks.
class ColourDialogHandle {
 public:
  virtual ~ColourDialogHandle() = default;
  // The colour the dialog opens with (COLORREF).
  virtual void setCurrentColor(int32_t color) = 0;
  // The swatch that receives the chosen colour (through its colour property) when the user presses OK.
  virtual void setCP(ColorPicker* swatch) = 0;
  // Shows the dialog modally; returns when it is closed.
  virtual void showModal() = 0;
};

// The service through which swatches create their dialog.
class ColourDialogFactory {
 public:
  virtual ~ColourDialogFactory() = default;
  virtual std::unique_ptr<ColourDialogHandle> create() = 0;
};

}  // namespace tintora
