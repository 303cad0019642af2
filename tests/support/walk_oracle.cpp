/*
 * Finds the last stop not above the value, then blends from its colour towards the next one's by
 * the lower entry's method.
 */
#include "support/walk_oracle.h"

#include "lut/color_eval.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// Item conversions; each throws when the item does not fit, which the walk turns into no-data.
float valueOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toSingle(e.value);
}
int methodOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toInteger(e.method);
}
int32_t colorOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toLong(e.color);
}

}  // namespace

int32_t interpolateByWalk(const LutTable& table, const std::vector<float>& spans, int32_t noDataColor, float value) {
  try {
    const std::size_t m = table.size();
    if (m == 0) return noDataColor;
    // Counts entries from 1, so entry i is table[i - 1] and spans[i] is the width from entry i to
    // the next. With stops 0, 100, 200 and value 150, the walk halts at 3 and steps back to 2.
    std::size_t i = 1;
    for (;;) {
      const float stop = valueOf(table[i - 1]);
      if (value >= stop) {
        // The last stop's colour holds for that exact value only.
        if (i == m) return value == stop ? colorOf(table[m - 1]) : noDataColor;
        ++i;
        continue;
      }
      if (i == 1) return noDataColor;
      --i;
      break;
    }
    const LutEntry& lower = table[i - 1];
    if (i >= spans.size()) return noDataColor;
    const float t = (value - valueOf(lower)) / spans[i];
    const int method = methodOf(lower);
    if (method == kNone) return colorOf(lower);
    // An unknown method gives colour 0, not the no-data colour.
    if (method < 0 || method > 4) return 0;
    return BlendColor(colorOf(lower), colorOf(table[i]), ShapeFraction(static_cast<uint8_t>(method), t));
  } catch (...) {
    return noDataColor;
  }
}

}  // namespace tintora
