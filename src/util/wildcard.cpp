/*
 * Matches a name against a * and ? pattern in one loop, without recursion or allocation.
 */
#include "util/wildcard.h"

#include <cctype>

namespace tintora {

bool wildcardMatch(std::string_view pattern, std::string_view name, LetterCase letterCase) {
  auto same = [letterCase](char a, char b) {
    if (letterCase == LetterCase::Exact) return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  // Iterative, with one back-tracking point: the last star seen and where its run started.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // The last star takes in one more character and matching resumes after it: for *ab on aab, b
      // fails at the second a, so n returns to 1 and ab then matches.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace tintora
