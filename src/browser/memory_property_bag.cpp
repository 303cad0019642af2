/*
 * Holds only values that differ from the default they were written with; a read of any other key
 * returns the default passed in.
 */
#include "browser/memory_property_bag.h"

namespace tintora {

PropertyValue MemoryPropertyBag::ReadProperty(const std::string& key, const PropertyValue& defaultValue) const {
  read_.push_back(key);
  auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second;
}

void MemoryPropertyBag::WriteProperty(const std::string& key, const PropertyValue& value,
                                      const PropertyValue& defaultValue) {
  written_.push_back(key);
  defaults_[key] = defaultValue;
  if (value == defaultValue) {
    // Without this, a value set back to its default would still read as the old one.
    values_.erase(key);
  } else {
    values_[key] = value;
  }
}

}  // namespace tintora
