#include "colour/color_dialog_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "colour/hsl.h"
#include "colour/mouse_capture.h"
#include "colour/palette.h"
#include "lut/color_eval.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;
constexpr int kGreenDarkTextAbove = 172;  // the green box turns its text black above this
constexpr double kBrightnessStep = 0.05;
// A pasted text longer than this is judged by its start only.
constexpr std::size_t kLongestNumberText = 64;

bool isHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// A hexadecimal number after "&H", "0x" or "#", as a user pasting a colour component would mean it.
bool hexValue(const std::string& text, double& value) {
  std::size_t at = 0;
  const auto startsWith = [&text](const char* prefix) {
    const std::string p(prefix);
    return text.size() >= p.size() &&
           std::equal(p.begin(), p.end(), text.begin(), [](char a, char b) { return a == std::tolower(b); });
  };
  if (startsWith("&h") || startsWith("0x"))
    at = 2;
  else if (startsWith("#"))
    at = 1;
  else
    return false;
  std::size_t end = at;
  while (end < text.size() && isHexDigit(text[end])) ++end;
  if (end == at) return false;
  value = 0;
  for (std::size_t i = at; i < end && value < 1e9; ++i) value = value * 16 + std::stoi(text.substr(i, 1), nullptr, 16);
  return true;
}

}  // namespace

int ColorDialogModel::maximum(Box box) {
  switch (box) {
    case H: return 239;
    case S:
    case L: return 240;
    default: return 255;
  }
}

const char* ColorDialogModel::labelCaption(int label) {
  static const char* const captions[kLabelCount] = {"-20", "-15", "-10", "-5", "+5", "+10", "+15", "+20"};
  return captions[label];
}

int ColorDialogModel::boxValue(const std::string& typed, int maximum, char decimalSeparator) {
  std::string text = typed.substr(0, kLongestNumberText);
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  text.erase(0, start);
  double value = 0;
  if (!hexValue(text, value)) {
    // The longest start of the text that is a number: "12abc" is 12, "1 2" is 1, "abc" is 0.
    for (std::size_t length = text.size(); length > 0; --length) {
      const std::string head = text.substr(0, length);
      if (!isNumericText(head, decimalSeparator)) continue;
      try {
        value = textToNumber(head, decimalSeparator);
        break;
      } catch (const RuntimeError&) {
        // too large for a number: a shorter start still is one
      }
    }
  }
  // Negative numbers stop at 0, fractions round (halves to even), so a box always holds a valid
  // component and its bar a valid position.
  if (!(value > 0)) return 0;
  if (value >= maximum) return maximum;
  return int(roundHalfEven(value));
}

ColorDialogModel::ColorDialogModel() = default;

int32_t ColorDialogModel::boxBackground(Box box) const {
  switch (box) {
    case R: return composeColor(valueOf(R), 0, 0);
    case G: return composeColor(0, valueOf(G), 0);
    case B: return composeColor(0, 0, valueOf(B));
    default: return kWhite;
  }
}

int32_t ColorDialogModel::boxTextColor(Box box) const {
  switch (box) {
    case R:
    case B: return kWhite;
    case G: return valueOf(G) > kGreenDarkTextAbove ? kBlack : kWhite;
    default: return kBlack;
  }
}

bool ColorDialogModel::takeSelectRequest(Box box) {
  return std::exchange(selectRequests_[box], false);
}

int ColorDialogModel::valueOf(Box box) const {
  return boxValue(texts_[box], maximum(box), decimalSeparator());
}

void ColorDialogModel::notify() {
  if (changed) changed();
}

void ColorDialogModel::setText(Box box, const std::string& text) {
  if (texts_[box] == text) return;
  texts_[box] = text;
  textChanged(box);
}

void ColorDialogModel::setBar(Box box, int position) {
  position = std::clamp(position, 0, maximum(box));
  if (bars_[box] == position) return;
  bars_[box] = position;
  barChanged(box);
}

void ColorDialogModel::RefreshFromCurrentColor() {
  refreshing_ = true;
  const int red = ColorRed(current_), green = ColorGreen(current_), blue = ColorBlue(current_);
  setText(R, std::to_string(red));
  setBar(R, 255 - red);
  setText(G, std::to_string(green));
  setBar(G, 255 - green);
  setText(B, std::to_string(blue));
  setBar(B, 255 - blue);

  const modHSL::HslColor hsl = modHSL::RgbToHsl(current_);
  const int values[] = {hsl.hue, hsl.saturation, hsl.luminance};
  for (Box box : {H, S, L}) {
    if (editing_[box]) continue;  // the box being typed in keeps its text
    const int value = values[box - H];
    setText(box, std::to_string(value));
    setBar(box, maximum(box) - value);
  }

  // While the 5 x 5 panel covers them the labels keep the steps they had.
  if (!sampling_.panelVisible()) {
    for (int i = 0; i < kLabelCount; ++i) {
      const float step = float(i < 4 ? (4 - i) * kBrightnessStep : (i - 3) * kBrightnessStep);
      labelBack_[i] = i < 4 ? modHSL::Darken(current_, step) : modHSL::Brighten(current_, step);
      labelFore_[i] = modHSL::ContrastColor(labelBack_[i]);
    }
  }
  refreshing_ = false;
}

void ColorDialogModel::textChanged(Box box) {
  if (refreshing_) return;
  const int max = maximum(box);
  // Normalising the text raises this handler again, nested, which does the rest with the new text.
  setText(box, std::to_string(valueOf(box)));
  if (box <= B) {
    current_ = composeColor(valueOf(R), valueOf(G), valueOf(B));
    RefreshFromCurrentColor();
  } else {
    current_ = modHSL::HslToRgb({int16_t(valueOf(H)), int16_t(valueOf(S)), int16_t(valueOf(L))});
    editing_[box] = true;
    RefreshFromCurrentColor();
    editing_[box] = false;
  }
  if (!settingBar_) {
    settingBar_ = true;
    setBar(box, max - valueOf(box));
    settingBar_ = false;
  }
  const int value = valueOf(box);
  if (value == max || value == 0) selectRequests_[box] = true;
}

void ColorDialogModel::barChanged(Box box) {
  if (settingBar_) return;
  settingBar_ = true;
  setText(box, std::to_string(maximum(box) - bars_[box]));
  settingBar_ = false;
}

void ColorDialogModel::activated() {
  RefreshFromCurrentColor();
  notify();
}

void ColorDialogModel::boxEdited(Box box, const std::string& text) {
  texts_[box] = text;  // the widget already holds what the user typed
  textChanged(box);
  notify();
}

void ColorDialogModel::barMoved(Box box, int position) {
  bars_[box] = std::clamp(position, 0, maximum(box));
  barChanged(box);
  notify();
}

void ColorDialogModel::labelClicked(int label) {
  current_ = labelBack_.at(label);
  RefreshFromCurrentColor();
  notify();
}

void ColorDialogModel::paletteClicked(int x, int y) {
  current_ = PaletteColor(x, y);
  RefreshFromCurrentColor();
  notify();
}

void ColorDialogModel::systemDialogClicked(WindowRef owner) {
  try {
    lastChoice_ = modColorDialog::ShowColorDialog(owner, true, lastChoice_.chosenColor);
    if (!lastChoice_.cancelled) {
      current_ = lastChoice_.chosenColor;
      RefreshFromCurrentColor();
    }
  } catch (...) {
    // the system dialog is a convenience: when it fails the colour stays as it was
  }
  notify();
}

void ColorDialogModel::startPick() {
  use<MouseCapture>().capture(captureSurface_);
  sampling_.startPick();
  notify();
}

void ColorDialogModel::start5by5() {
  use<MouseCapture>().capture(captureSurface_);
  sampling_.startArea();
  notify();
}

void ColorDialogModel::pickTick() {
  if (const auto color = sampling_.pickTick(use<ScreenService>())) {
    current_ = *color;
    RefreshFromCurrentColor();
    notify();
  }
}

void ColorDialogModel::areaTick() {
  if (const auto color = sampling_.areaTick(use<ScreenService>())) {
    current_ = *color;
    RefreshFromCurrentColor();
  }
  notify();  // the cells may have changed
}

void ColorDialogModel::colorBoxPressed() {
  if (!sampling_.sampling()) return;
  use<MouseCapture>().release();
  sampling_.end();
  RefreshFromCurrentColor();
  notify();
}

}  // namespace tintora
