#include "util/command_line.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#endif

#include "util/native_path.h"

namespace tintora {

CommandLine::CommandLine(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int k = 0; k < count; ++k) arguments_.push_back(pathText(std::filesystem::path(wide[k])));
    LocalFree(wide);
  }
  // What the tools print is the same bytes as on Linux, redirected into a file too: no CR added.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
    consoleCodePage_ = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
#endif
  if (arguments_.empty())
    for (int k = 0; k < argc; ++k) arguments_.emplace_back(argv[k]);
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

CommandLine::~CommandLine() {
#ifdef _WIN32
  if (consoleCodePage_ != 0) {
    // What is still buffered is written in UTF-8 too.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    SetConsoleOutputCP(consoleCodePage_);
  }
#endif
}

}  // namespace tintora
