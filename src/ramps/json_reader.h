#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintora {

// A small, strict JSON reader (RFC 8259) for preset files. Nesting deeper than 64 is refused;
// strings are kept as UTF-8 with their escapes decoded.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> items;  // Array
  // Object: names and values side by side, in file order (a pair would need this type complete).
  std::vector<std::string> memberNames;
  std::vector<JsonValue> memberValues;
  std::size_t line = 0;  // where the value begins, from 1

  // The member's value (the last of that name), or null when there is none or this is no object.
  const JsonValue* member(std::string_view name) const;
};

// The document's one value. Throws RampReadError with the line of the first fault.
JsonValue parseJson(std::string_view bytes);

}  // namespace tintora
