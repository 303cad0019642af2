#pragma once

#include "util/services.h"

class QWidget;

namespace tintora {

// The program's window the user works in, to own what it opens: the active window, or, when Qt knows
// none (while or just after the system showed a dialog of its own), the modal window on top. Null
// when the program shows no window.
QWidget* activeProgramWindow();

class QtMessageService : public MessageService {
 public:
  MessageResult show(const std::string& text, const std::string& title, MessageButtons buttons,
                     MessageIcon icon) override;
};

class QtProgramExit : public ProgramExit {
 public:
  [[noreturn]] void endProgram(int exitStatus) override;
};

class QtProgramFolder : public ProgramFolder {
 public:
  std::string path() const override;
};

class QtDecimalSeparator : public DecimalSeparator {
 public:
  char separator() const override;
};

class QtTopmostPlacement : public TopmostPlacement {
 public:
  void setTopmost(WindowRef window, bool onTop) override;
};

// Installs the Qt implementations of the core services for the life of the program.
void installQtServices();

}  // namespace tintora
