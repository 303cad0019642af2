#pragma once

#include "util/services.h"

namespace tintora {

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
