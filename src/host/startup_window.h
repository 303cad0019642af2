#pragma once

#include <QWidget>

#include "host/startup_model.h"

namespace tintora {

class LutControlWidget;

// The start-up window "Colors picker". Its loading reads the values and opens the editor; it is
// normally never seen, since every way out of the editor ends the program.
class StartupWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StartupWindow(MILut& model, QWidget* parent = nullptr);
  ~StartupWindow() override;

  // The window's loading (before it is shown).
  void load();
  LutControlWidget& lutControl() { return *lutControl_; }

 private:
  MILut& model_;
  LutControlWidget* lutControl_;
};

}  // namespace tintora
