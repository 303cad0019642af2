#pragma once

#include <string>
#include <variant>

namespace tintora {

// A table cell as the runtime's variant holds it: nothing, a number or a text.
class Cell {
 public:
  Cell() = default;
  Cell(double number) : value_(number) {}
  Cell(std::string text) : value_(std::move(text)) {}
  Cell(const char* text) : value_(std::string(text)) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  bool isText() const { return std::holds_alternative<std::string>(value_); }
  double number() const { return std::get<double>(value_); }
  const std::string& text() const { return std::get<std::string>(value_); }

  // The runtime's conversion to a number: nothing is 0, a text is converted under the user's
  // settings and throws RuntimeError(13) when it is not numeric.
  double toNumber(char decimalSeparator) const;

  bool operator==(const Cell&) const = default;

 private:
  std::variant<std::monostate, double, std::string> value_;
};

// The runtime's generic equality of two cells: numbers by value, nothing equals 0 and the empty
// text, a text never equals a number.
bool cellsEqual(const Cell& a, const Cell& b);

}  // namespace tintora
