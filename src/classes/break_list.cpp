/*
 * Turns typed text into sorted, distinct numbers. The text is split into words, and each word is
 * tested as a number, then against the limits, then as a repeat; the first test it fails decides
 * which note reports it. Sorting waits until the end, so that input out of order can be noticed.
 */
#include "classes/break_list.h"

#include <algorithm>

#include "util/numbers.h"

namespace tintora {

BreakList parseBreakList(std::string_view text, std::optional<double> low, std::optional<double> high) {
  BreakList list;
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> notNumbers, outside;
  int repeats = 0;
  bool unsorted = false;
  for (const std::string& w : words) {
    double x = 0;
    // Only the whole word as a finite number, with a point as separator whatever the locale.
    if (!parseInvariantNumber(w, x)) {
      notNumbers.push_back(w);
      continue;
    }
    // The limits themselves are dropped too: with low 0 and high 10, both 0 and 10 count as
    // outside.
    if ((low && !(x > *low)) || (high && !(x < *high))) {
      outside.push_back(w);
      continue;
    }
    if (std::find(list.values.begin(), list.values.end(), x) != list.values.end()) {
      ++repeats;
      continue;
    }
    // The comparison is with the last value kept, so dropped words do not count as disorder.
    if (!list.values.empty() && x < list.values.back()) unsorted = true;
    list.values.push_back(x);
  }
  std::sort(list.values.begin(), list.values.end());
  auto joined = [](const std::vector<std::string>& items) {
    std::string out;
    // Five words are quoted at most; seven give five and "and 2 more".
    for (std::size_t i = 0; i < items.size() && i < 5; ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
    if (items.size() > 5) out += " and " + std::to_string(items.size() - 5) + " more";
    return out;
  };
  if (!notNumbers.empty()) list.notes.push_back("Not a number, dropped: " + joined(notNumbers) + ".");
  if (!outside.empty()) list.notes.push_back("Outside the data, dropped: " + joined(outside) + ".");
  if (repeats) list.notes.push_back(std::to_string(repeats) + (repeats == 1 ? " repeat" : " repeats") + " dropped.");
  if (unsorted) list.notes.push_back("Sorted into ascending order.");
  return list;
}

}  // namespace tintora
