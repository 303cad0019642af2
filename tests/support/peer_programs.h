#pragma once

// What the tests against real peer programs share: whether a missing peer fails or skips, whether
// a program is on the path, and a command's output.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _MSC_VER
#define popen _popen
#define pclose _pclose
#endif

namespace tintora::testing {

// Set by the suites that install the peers: a missing one is then a failure, not a skip.
inline bool peersRequired() { return std::getenv("TINTORA_REQUIRE_PEERS") != nullptr; }

inline bool hasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A command's standard output; the exit code through `status`.
inline std::string commandOutput(const std::string& command, int& status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return text;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  status = pclose(pipe);
  return text;
}

}  // namespace tintora::testing

#define SKIP_OR_FAIL(why)                        \
  do {                                           \
    if (::tintora::testing::peersRequired()) {   \
      FAIL() << why;                             \
    } else {                                     \
      GTEST_SKIP() << why;                       \
    }                                            \
  } while (0)
