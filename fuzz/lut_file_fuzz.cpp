// The .lut reader over any bytes: it must end with a table or a runtime error, never crash or hang,
// and a table it read must survive a write and a second read unchanged.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lut/color_eval.h"
#include "lut/lut_file.h"
#include "support/walk_oracle.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace {

class FixedSeparator : public tintora::DecimalSeparator {
 public:
  char separator() const override { return decimal; }
  char decimal = '.';
};

// Large tables take the same paths as small ones, only slower: they are read, not evaluated or rewritten.
constexpr std::size_t kLargeTable = 4096;

float asFloat(double value) {
  return static_cast<float>(std::clamp(value, double{-FLT_MAX}, double{FLT_MAX}));
}

// Whatever a load left, even an empty table or rows a short file left empty, must evaluate.
void evaluate(const tintora::LutTable& table, int32_t noData) {
  if (table.size() > kLargeTable) return;
  const std::vector<float> spans = tintora::computeStopSpans(table);
  const tintora::LutEvaluator evaluator(table, spans, noData);
  float probes[] = {0.0f, -1e30f, 1e30f, 0.5f, 0.0f, 0.0f};
  if (!table.empty()) {
    probes[4] = asFloat(table.front().value);
    probes[5] = asFloat(table.back().value + 0.25);
  }
  // The evaluator's search must give the walk's colour for every value.
  for (float value : probes)
    if (evaluator.colorAt(value) != tintora::interpolateByWalk(table, spans, noData, value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FixedSeparator separator;
  tintora::install<tintora::DecimalSeparator>(&separator);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The locale's separator must not change what is read; it only takes part in the write.
  separator.decimal = (size > 0 && (data[size - 1] & 1)) ? ',' : '.';

  tintora::LutTable table;
  int32_t noData = 0;
  try {
    tintora::parseLut(bytes, table, noData);
  } catch (const tintora::RuntimeError&) {
    if (table.size() > 32767) std::abort();
    evaluate(table, noData);
    return 0;
  }
  if (table.size() > 32767) std::abort();
  evaluate(table, noData);
  if (table.size() > kLargeTable) return 0;

  // Saved once, the numbers are in their saved form: saving what was read back gives the same text.
  std::string first;
  try {
    first = tintora::lutFileText(noData, table);
  } catch (const tintora::RuntimeError&) {
    return 0;  // a number too large for the runtime's conversion is reported by the save
  }
  tintora::LutTable again;
  int32_t noDataAgain = 0;
  tintora::parseLut(first, again, noDataAgain);  // throws (and so fails) if the writer's text is not readable
  if (noDataAgain != noData || again.size() != table.size()) std::abort();
  if (tintora::lutFileText(noDataAgain, again) != first) std::abort();
  return 0;
}
