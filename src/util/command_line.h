#pragma once

#include <string>
#include <vector>

namespace tintora {

// A command-line program's arguments in the form paths and texts take inside the program (see
// native_path.h): the bytes given on POSIX, and on Windows the UTF-8 of the wide command line, as
// the narrow argv there holds only what the ANSI code page spells ('?' or a look-alike letter for
// the rest). While it lives, a Windows console shows the program's UTF-8 output as such.
class CommandLine {
 public:
  CommandLine(int argc, char** argv);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  int argc() const { return static_cast<int>(arguments_.size()); }
  // Null-terminated, as main's own.
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
  unsigned consoleCodePage_ = 0;  // the console's own, put back at the end; 0 without a console
};

}  // namespace tintora
