#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace tintora {

// The colour dialog as a swatch sees it. A swatch creates one at its first click and keeps it for
// its life, so the dialog's state survives between clicks.
class ColourDialog {
 public:
  virtual ~ColourDialog() = default;
  // Shows the dialog modally, opened on `color` (COLORREF), and returns when it is closed: the colour
  // the user confirmed with OK, or nothing after Cancel or the close box.
  virtual std::optional<int32_t> choose(int32_t color) = 0;
};

// The service through which swatches create their dialog.
class ColourDialogFactory {
 public:
  virtual ~ColourDialogFactory() = default;
  virtual std::unique_ptr<ColourDialog> create() = 0;
};

}  // namespace tintora
