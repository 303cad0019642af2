#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/color_picker_model.h"
#include "controls/colour_dialog_link.h"
#include "util/services.h"

namespace tintora::testing {

// Colour dialogs that record how they were opened and "choose" a preset colour (or cancel).
class FakeColourDialogs : public ColourDialogFactory {
 public:
  struct Opening {
    int dialog;  // which created dialog was shown
    int32_t startColor;
  };
  std::unique_ptr<ColourDialogHandle> create() override;

  int created = 0;
  std::vector<Opening> openings;
  bool choose = true;
  int32_t choice = 0x0000FF;

 private:
  class Handle;
};

class FakeColourDialogs::Handle : public ColourDialogHandle {
 public:
  Handle(FakeColourDialogs& owner, int number) : owner_(owner), number_(number) {}
  void setCurrentColor(int32_t color) override { start_ = color; }
  void setCP(ColorPicker* swatch) override { swatch_ = swatch; }
  void showModal() override {
    owner_.openings.push_back({number_, start_});
    if (owner_.choose && swatch_) swatch_->setColor(owner_.choice);
  }

 private:
  FakeColourDialogs& owner_;
  int number_;
  int32_t start_ = -1;
  ColorPicker* swatch_ = nullptr;
};

inline std::unique_ptr<ColourDialogHandle> FakeColourDialogs::create() {
  return std::make_unique<Handle>(*this, ++created);
}

// Installs fake colour dialogs for one scope.
struct ScopedColourDialogs {
  FakeColourDialogs dialogs;
  ScopedService<ColourDialogFactory> scope{dialogs};
};

}  // namespace tintora::testing
