/*
 * Converts and compares cells, with an empty cell standing for both 0 and the empty text.
 */
#include "util/cell.h"

#include "util/numbers.h"

namespace tintora {

double Cell::toNumber(char decimalSeparator) const {
  if (isEmpty()) return 0.0;
  if (isNumber()) return number();
  return textToNumber(text(), decimalSeparator);
}

bool cellsEqual(const Cell& a, const Cell& b) {
  if (a.isEmpty() && b.isEmpty()) return true;
  if (a.isEmpty()) return b.isNumber() ? b.number() == 0.0 : b.text().empty();
  // Swapping the sides reuses the line above; `a` is not empty here, so this recurses only once.
  if (b.isEmpty()) return cellsEqual(b, a);
  if (a.isNumber() && b.isNumber()) return a.number() == b.number();
  if (a.isText() && b.isText()) return a.text() == b.text();
  return false;
}

}  // namespace tintora
