#include "host/colour_export.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "lut/channels.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// The place of the first value not below x (values.size() when there is none), by a branch-free
// bisection: only the table's size steers the loop, so values in no order cost no mispredictions.
// A NaN is below nothing and lands on the first place, which never equals it.
std::size_t firstNotBelow(const std::vector<double>& values, double x) {
  if (values.empty()) return 0;
  const double* base = values.data();
  for (std::size_t n = values.size(); n > 1; n -= n / 2) base = base[n / 2] < x ? base + n / 2 : base;
  return static_cast<std::size_t>(base - values.data()) + (*base < x ? 1 : 0);
}

}  // namespace

std::string exportText(const OrderedValues& values, const LutEvaluator& evaluator, const ExportTable& table,
                       char decimalSeparator) {
  const std::vector<double>& known = values.values;
  assert(std::adjacent_find(known.begin(), known.end(), [](double a, double b) { return !(a < b); }) ==
             known.end() &&
         "exportText needs the values ascending and distinct (orderedValues)");
  std::string text;
  text.reserve(static_cast<std::size_t>(table.rowUpper()) * 28);
  for (int i = table.rowLower(); i <= table.rowUpper(); ++i) {
    const double value = table.value(i);
    // The values are ascending, so they are the whole index: nothing to build per export.
    const std::size_t at = firstNotBelow(known, value);
    int32_t color = 0;
    if (at < known.size() && known[at] == value) color = toHostColor(evaluator.colorAt(toSingle(known[at])));
    table.appendKey(text, i, decimalSeparator);
    text += ',';
    appendFixed(text, color, decimalSeparator);
    text += "\r\n";
  }
  return text;
}

}  // namespace tintora
