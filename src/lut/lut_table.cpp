#include "lut/lut_table.h"

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

std::vector<float> computeStopSpans(const LutTable& table) {
  const std::size_t m = table.size();
  std::vector<float> spans(m + 1, 0.0f);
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
