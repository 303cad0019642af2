/*
 * Turns positions and object counts into the text of the editor's read-outs.
 */
#include "editor/editor_texts.h"

#include <cmath>
#include <cstdint>

#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {

std::string positionText(double position, int decimals, char decimalSeparator) {
  if (decimals >= 0 && std::isfinite(position)) {
    return peopleNumber(position, decimals, NumberStyle{std::string(1, decimalSeparator), ""});
  }
  const double rounded = roundHalfEven(position);
  if (std::isnan(rounded)) return "";
  // The range test must come before the cast, since casting a double beyond int32_t is undefined;
  // the cast also drops a negative zero, so -0.4 gives "0".
  if (rounded >= INT32_MIN && rounded <= INT32_MAX) return std::to_string(static_cast<int32_t>(rounded));
  return numberToText(rounded, decimalSeparator, 15);
}

std::string objectsText(double objects, double total, char decimalSeparator) {
  std::string text = numberToText(objects, decimalSeparator, 15) + (objects == 1 ? " object" : " objects");
  // Without a total the share is left out, which avoids dividing by zero.
  if (total > 0) {
    text += " (" + percentText(objects / total, decimalSeparator) + ")";
  }
  return text;
}

}  // namespace tintora
