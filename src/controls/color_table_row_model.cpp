#include "controls/color_table_row_model.h"

#include <cmath>

#include "util/numbers.h"
#include "util/services.h"

namespace tintora {

ColorTableRow::ColorTableRow() {
  ColorPicker1.colorSet = [this](int32_t& color) {
    stopColor_ = color;
    int32_t reported = color;
    if (colorChanged) colorChanged(reported);
  };
}

void ColorTableRow::SetMode(uint8_t method) {
  methodCode_ = method;
  cmbMethod_Click(method);
}

void ColorTableRow::cmbMethod_Click(int index) {
  methodCode_ = static_cast<uint8_t>(index);
  uint8_t reported = methodCode_;
  if (methodChanged) methodChanged(reported);
}

std::string ColorTableRow::valueText() const {
  return typed_ ? typedText_ : singleToText(stopValue_, decimalSeparator());
}

void ColorTableRow::setValueText(const std::string& text) {
  typedText_ = text;
  typed_ = true;
}

void ColorTableRow::txtValue_LostFocus() {
  const char separator = decimalSeparator();
  std::string text = valueText();
  if (!isNumericText(text, separator)) return;
  // The corrections are one unit of the value axis, the upper test first.
  if (toSingle(textToNumber(text, separator)) >= highLimit_) text = singleToText(highLimit_ - 1, separator);
  if (toSingle(textToNumber(text, separator)) <= lowLimit_) text = singleToText(lowLimit_ + 1, separator);
  // Limits less than two units apart can push the unit steps past the other limit; keeping the value
  // between its neighbours keeps the stops ascending.
  stopValue_ = toSingle(textToNumber(text, separator));
  if (stopValue_ > highLimit_ && highLimit_ >= lowLimit_) {
    stopValue_ = highLimit_;  // the limit itself, not its seven-digit text
    text = singleToText(highLimit_, separator);
  }
  typedText_ = text;
  typed_ = true;
  float reported = stopValue_;
  if (offsetChanged) offsetChanged(reported);
}

}  // namespace tintora
