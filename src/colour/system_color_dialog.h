#pragma once

#include <array>
#include <cstdint>

#include "util/services.h"

namespace tintora {

// The 16 custom colours the system colour dialog offers and lets the user define.
using CustomColors = std::array<int32_t, 16>;

// The platform's own colour dialog, modal, placed at the centre of its owner (or of the screen when
// centreOnOwner is false) with the initial colour preselected. Returns true with the chosen colour
// in `color` when the user confirms; false on a cancel or any failure. The custom colours are shown
// and take back whatever the user defined.
class SystemColorDialog {
 public:
  virtual ~SystemColorDialog() = default;
  virtual bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) = 0;
};

namespace modColorDialog {

struct ColorChoice {
  int32_t chosenColor = 0;
  bool cancelled = false;
};

// Every byte 254: the custom colours of the first call of a run.
inline constexpr int32_t kUnsetCustomColor = int32_t(0xFEFEFEFE);

// Shows the system colour dialog through the installed SystemColorDialog. A cancel (or a failure)
// gives colour 0 and cancelled true, never the initial colour. The custom colours are kept for the
// run, so the ones the user defines come back at the next call.
ColorChoice ShowColorDialog(WindowRef owner, bool centreOnOwner, int32_t initialColor);

// The custom colours kept for the run (every byte 254 until the first call has been made).
const CustomColors& customColors();

}  // namespace modColorDialog

}  // namespace tintora
