/*
 * Narrows the stored doubles of LUT entries to the types evaluation reads, and derives the gaps
 * between neighbouring stops. An unfilled or out-of-range item comes back as an empty optional,
 * not an exception.
 */
#include "lut/lut_table.h"

#include <cmath>

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

std::optional<float> stopValue(const LutEntry& entry) {
  if (!entry.filled) return std::nullopt;
  const float value = static_cast<float>(entry.value);
  if (std::isinf(value) && !std::isinf(entry.value)) return std::nullopt;  // beyond the float range
  return value;
}

std::optional<int> stopMethod(const LutEntry& entry) {
  // Rounding comes before the range test, so 32767.5 becomes 32768 and is refused. The negated
  // test also refuses a NaN.
  const double code = roundHalfEven(entry.method);
  if (!entry.filled || !(code >= -32768.0 && code <= 32767.0)) return std::nullopt;
  return static_cast<int>(code);
}

std::optional<int32_t> stopColor(const LutEntry& entry) {
  const double color = roundHalfEven(entry.color);
  if (!entry.filled || !(color >= -2147483648.0 && color <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(color);
}

std::vector<float> computeStopSpans(const LutTable& table) {
  const std::size_t m = table.size();
  std::vector<float> spans(m + 1, 0.0f);
  // Written as k + 1 <= m because m - 1 would wrap round for an empty table.
  for (std::size_t k = 1; k + 1 <= m; ++k) {
    const LutEntry& a = table[k - 1];
    const LutEntry& b = table[k];
    if (!a.filled || !b.filled) continue;
    try {
      float span = toSingle(b.value - a.value);
      if (span == 0.0f) span = 1.0f;
      spans[k] = span;
    } catch (const RuntimeError&) {
      spans[k] = 0.0f;
    }
  }
  return spans;
}

}  // namespace tintora
