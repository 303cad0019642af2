#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/color_picker_model.h"
#include "lut/lut_table.h"

namespace tintora {

// One row of the editor's stop table: the stop's value box, method list and colour swatch, with the
// limits a typed value is kept between and a lock flag.
class ColorTableRow {
 public:
  ColorTableRow();
  ColorTableRow(const ColorTableRow&) = delete;
  ColorTableRow& operator=(const ColorTableRow&) = delete;

  // Events, raised synchronously (also from setColor and SetMode when the container calls them).
  std::function<void(float&)> offsetChanged;    // the value box lost the focus holding a number
  std::function<void(int32_t&)> colorChanged;   // the swatch reported a colour
  std::function<void(uint8_t&)> methodChanged;  // the method list's selection changed

  void setMin(float v) { lowLimit_ = v; }
  float getMin() const { return lowLimit_; }
  void setMax(float v) { highLimit_ = v; }
  float getMax() const { return highLimit_; }
  // Writes the colour into the swatch, whose report comes back as colorChanged.
  void setColor(int32_t color) {
    stopColor_ = color;
    ColorPicker1.setColor(color);
  }
  int32_t GetColor() const { return stopColor_; }
  // Selects the method; the list's selection event raises methodChanged.
  void SetMode(uint8_t method);
  uint8_t GetMode() const { return methodCode_; }
  void SetLock(bool locked) { locked_ = locked; }
  bool GetLock() const { return locked_; }
  // Shows the value in the value box; no event.
  void SetValue(float value) {
    stopValue_ = value;
    typed_ = false;
  }
  float GetValue() const { return stopValue_; }
  void pickColor() { ColorPicker1.UserControl_Click(); }

  // The value box: what it shows (the value under the user's settings unless text was typed since),
  // the user's typing, and its loss of the focus, which checks and clamps the text.
  std::string valueText() const;
  void setValueText(const std::string& text);
  void txtValue_LostFocus();
  // The method list's selection by the user (the items are the method names in code order).
  void cmbMethod_Click(int index);
  bool valueBoxEnabled() const { return !locked_; }

  ColorPicker ColorPicker1;

 private:
  float lowLimit_ = 0;
  float highLimit_ = 0;
  int32_t stopColor_ = 0;
  uint8_t methodCode_ = kLin;
  bool locked_ = false;
  bool typed_ = false;
  float stopValue_ = 0;
  std::string typedText_;
};

}  // namespace tintora
