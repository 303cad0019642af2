/*
 * Forwards each shorthand to the service installed at the moment of the call, so a ScopedService
 * takes effect at once.
 */
#include "util/services.h"

namespace tintora {

MessageResult showMessage(const std::string& text, const std::string& title, MessageButtons buttons, MessageIcon icon) {
  return use<MessageService>().show(text, title, buttons, icon);
}

void endProgram(int exitStatus) {
  use<ProgramExit>().endProgram(exitStatus);
}

std::string programFolder() {
  return use<ProgramFolder>().path();
}

char decimalSeparator() {
  return use<DecimalSeparator>().separator();
}

// Checked first because use() asserts on an empty slot.
void noteMilestone(const char* what) {
  if (installed<MilestoneLog>()) use<MilestoneLog>().note(what);
}

}  // namespace tintora
