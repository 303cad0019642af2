#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "colour/sampling_model.h"
#include "colour/system_color_dialog.h"
#include "util/services.h"

namespace tintora {

// The colour dialog (frmColorRef) without its widgets: one current colour and every display that
// follows it. Each input writes the current colour and runs RefreshFromCurrentColor, which rewrites
// the other displays. The guard flags keep the notifications these writes raise from looping: the
// model raises its boxes' and bars' change handlers itself, exactly where a widget would.
//
// The view mirrors the displays after every operation (`changed`, raised once per operation) and
// turns its widgets' edits into the operations below.
class ColorDialogModel {
 public:
  // The six boxes, each with its scroll bar.
  enum Box { R, G, B, H, S, L };
  static constexpr int kBoxCount = 6;
  static constexpr int kLabelCount = 8;
  static constexpr int32_t kDesignColor = 0xC0C0C0;  // light grey until the caller sets a colour

  // The largest value of a box: 255 for red, green and blue, 239 for hue, 240 otherwise.
  static int maximum(Box box);
  // The brightness labels' captions "-20" .. "+20".
  static const char* labelCaption(int label);

  ColorDialogModel();

  // --- the caller's interface: the colour the dialog opens with, and the one it gives back
  // Sets the current colour before a showing; forgets the choice of the showing before.
  void setCurrentColor(int32_t color) {
    current_ = color;
    choice_.reset();
  }
  int32_t currentColor() const { return current_; }
  // The colour confirmed with OK since the colour was last set; nothing after Cancel or the close box.
  std::optional<int32_t> choice() const { return choice_; }

  // --- displays
  const std::string& boxText(Box box) const { return texts_[box]; }
  // Bars are upside down: position = maximum - value, so the top of a bar is its maximum.
  int barPosition(Box box) const { return bars_[box]; }
  // The red, green and blue boxes show their own channel as background.
  int32_t boxBackground(Box box) const;
  int32_t boxTextColor(Box box) const;
  int32_t labelColor(int label) const { return labelBack_.at(label); }
  int32_t labelTextColor(int label) const { return labelFore_.at(label); }
  // True once after a handler left the box at its maximum or at 0: the view selects the whole text.
  bool takeSelectRequest(Box box);

  // --- the user's inputs
  void activated();  // each showing: refresh from the colour the caller set
  void boxEdited(Box box, const std::string& text);
  void barMoved(Box box, int position);
  void labelClicked(int label);
  void paletteClicked(int x, int y);
  // The system colour dialog, centred on `owner`; a cancel or a failure leaves the colour as it was.
  void systemDialogClicked(WindowRef owner);
  // OK: the current colour becomes the choice (even when nothing changed). The view then closes.
  void okClicked() { choice_ = current_; }

  // --- sampling (screen and capture services must be installed)
  const SamplingModel& sampling() const { return sampling_; }
  // The window of the current-colour box, which receives every click while a mode runs.
  void setCaptureSurface(WindowRef surface) { captureSurface_ = surface; }
  void startPick();
  void start5by5();
  void pickTick();
  void areaTick();
  // A press on the current-colour box (with the capture: anywhere) ends a running mode.
  void colorBoxPressed();

  std::function<void()> changed;

  // The number at the start of a box text, held within 0..maximum and rounded: what the box shows.
  static int boxValue(const std::string& text, int maximum, char decimalSeparator);

 private:
  void RefreshFromCurrentColor();
  void setText(Box box, const std::string& text);  // raises the box's handler when the text changes
  void setBar(Box box, int position);              // raises the bar's handler when the position changes
  void textChanged(Box box);
  void barChanged(Box box);
  int valueOf(Box box) const;
  void notify();

  int32_t current_ = kDesignColor;
  std::optional<int32_t> choice_;
  modColorDialog::ColorChoice lastChoice_;
  std::array<std::string, kBoxCount> texts_;
  std::array<int, kBoxCount> bars_{};
  std::array<bool, kBoxCount> selectRequests_{};
  std::array<int32_t, kLabelCount> labelBack_{};
  std::array<int32_t, kLabelCount> labelFore_{};

  bool refreshing_ = false;
  std::array<bool, kBoxCount> editing_{};  // editingHue, editingSaturation, editingLuminance
  bool settingBar_ = false;

  SamplingModel sampling_;
  WindowRef captureSurface_ = nullptr;
};

}  // namespace tintora
