#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
  std::unique_ptr<ColourDialog> create() override;

  int created = 0;
  std::vector<Opening> openings;
  bool choose = true;
  int32_t choice = 0x0000FF;

 private:
  class Handle;
};

class FakeColourDialogs::Handle : public ColourDialog {
 public:
  Handle(FakeColourDialogs& owner, int number) : owner_(owner), number_(number) {}
  std::optional<int32_t> choose(int32_t color) override {
    owner_.openings.push_back({number_, color});
    if (!owner_.choose) return std::nullopt;
    return owner_.choice;
  }

 private:
  FakeColourDialogs& owner_;
  int number_;
};

inline std::unique_ptr<ColourDialog> FakeColourDialogs::create() {
  return std::make_unique<Handle>(*this, ++created);
}

// Installs fake colour dialogs for one scope.
struct ScopedColourDialogs {
  FakeColourDialogs dialogs;
  ScopedService<ColourDialogFactory> scope{dialogs};
};

}  // namespace tintora::testing
