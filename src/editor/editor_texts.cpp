#include "editor/editor_texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "util/numbers.h"

namespace tintora {

namespace {
std::string withSeparator(std::string text, char decimalSeparator) {
  if (const auto point = text.find('.'); point != std::string::npos) text[point] = decimalSeparator;
  return text;
}
}  // namespace

std::string positionText(double position, int decimals, char decimalSeparator) {
  if (decimals >= 0 && std::isfinite(position)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, position);
    std::string out = text;
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return withSeparator(out, decimalSeparator);
  }
  const double rounded = roundHalfEven(position);
  if (std::isnan(rounded)) return "";
  if (rounded >= INT32_MIN && rounded <= INT32_MAX) return std::to_string(static_cast<int32_t>(rounded));
  return numberToText(rounded, decimalSeparator, 15);
}

std::string objectsText(double objects, double total, char decimalSeparator) {
  std::string text = numberToText(objects, decimalSeparator, 15) + (objects == 1 ? " object" : " objects");
  if (total > 0) {
    char share[32];
    std::snprintf(share, sizeof share, " (%.1f %%)", 100.0 * objects / total);
    text += withSeparator(share, decimalSeparator);
  }
  return text;
}

}  // namespace tintora
