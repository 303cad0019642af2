#include "host/colour_export.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "lut/channels.h"
#include "util/numbers.h"

namespace tintora {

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
    // The values are ascending, so the search is the whole index: nothing to build per export.
    const auto found = std::lower_bound(known.begin(), known.end(), value);
    int32_t color = 0;
    if (found != known.end() && *found == value) color = toHostColor(evaluator.colorAt(toSingle(*found)));
    table.appendKey(text, i, decimalSeparator);
    text += ',';
    appendFixed(text, color, decimalSeparator);
    text += "\r\n";
  }
  return text;
}

}  // namespace tintora
