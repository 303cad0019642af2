#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/colour_dialog_link.h"

namespace tintora {

// The colour swatch: one colour, and a click that opens the colour dialog to change it.
class ColorPicker {
 public:
  // The designed fill of the swatch's face.
  static constexpr int32_t kDesignColor = 0x00C0FFC0;

  ColorPicker() = default;
  ~ColorPicker();
  ColorPicker(const ColorPicker&) = delete;
  ColorPicker& operator=(const ColorPicker&) = delete;

  // Raised by every write of the colour, even of the same colour.
  std::function<void(int32_t&)> colorSet;

  int32_t color() const { return currentColor_; }
  // Stores the colour (COLORREF) and raises colorSet.
  void setColor(int32_t color);

  // The click: creates the dialog through the ColourDialogFactory service on the first click (kept
  // for the swatch's life) and opens it on the current colour, modally; a colour chosen there is
  // written with setColor, a cancel writes nothing.
  void UserControl_Click();

 private:
  int32_t currentColor_ = kDesignColor;
  std::unique_ptr<ColourDialog> dialog_;
};

}  // namespace tintora
