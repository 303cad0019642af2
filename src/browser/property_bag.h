#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tintora {

// A persisted property: nothing (no object), a 32-bit integer, a flag or a text. Fonts and control
// objects travel as texts (a font description, a control's name).
using PropertyValue = std::variant<std::monostate, int32_t, bool, std::string>;

// The store a container keeps its controls' persisted properties in. A control writes each property
// with its default, and reads it back with the same default.
class PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  // The stored value, or defaultValue when the key holds nothing.
  virtual PropertyValue ReadProperty(const std::string& key, const PropertyValue& defaultValue) const = 0;
  virtual void WriteProperty(const std::string& key, const PropertyValue& value, const PropertyValue& defaultValue) = 0;
};

}  // namespace tintora
