/*
 * Checks wildcardMatch on a table of names and patterns, each pair once ignoring case and once
 * exactly.
 */
#include "util/wildcard.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// A pattern must cover the whole name, so "*.lut" refuses "terrain.lut.bak". A star may stand for
// nothing, while a question mark needs one character.
TEST(Wildcard, Patterns) {
  const struct {
    const char* name;
    const char* pattern;
    bool ignoringCase, exactly;
  } cases[] = {
      {"terrain.lut", "*.lut", true, true},
      {"TERRAIN.LUT", "*.lut", true, false},
      {"terrain.lut.bak", "*.lut", false, false},
      {"terrain.lu", "*.lut", false, false},
      {"a.lut", "?.lut", true, true},
      {"ab.lut", "?.lut", false, false},
      {"a.lut.lut", "*.lut", true, true},  // the star must give back what it took
      {"abc", "a*b*c*", true, true},
      {"", "*", true, true},
      {"", "?", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(wildcardMatch(c.pattern, c.name, LetterCase::Ignored), c.ignoringCase);
    EXPECT_EQ(wildcardMatch(c.pattern, c.name, LetterCase::Exact), c.exactly);
  }
}

}  // namespace
}  // namespace tintora
