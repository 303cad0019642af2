/*
 * Spells class bounds for people at float precision, then respells neighbours in full where two
 * different bounds came out alike.
 */
#include "classes/bound_texts.h"

#include <cmath>

#include "util/numbers.h"

namespace tintora {

std::string boundText(double bound, const NumberStyle& style) {
  const float single = static_cast<float>(bound);
  // A bound beyond the float range turns infinite as a float, so the double itself is written.
  return peopleNumber(std::isfinite(single) ? shortestDecimalOf(single) : bound, style);
}

std::vector<std::string> boundTexts(const std::vector<double>& bounds, const NumberStyle& style) {
  std::vector<std::string> texts;
  texts.reserve(bounds.size());
  for (double b : bounds) texts.push_back(boundText(b, style));
  for (std::size_t i = 1; i < bounds.size(); ++i) {
    if (bounds[i] == bounds[i - 1] || texts[i] != texts[i - 1]) continue;
    texts[i - 1] = peopleNumber(bounds[i - 1], style);
    texts[i] = peopleNumber(bounds[i], style);
  }
  return texts;
}

}  // namespace tintora
