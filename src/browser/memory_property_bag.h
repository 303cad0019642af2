#pragma once

#include <map>
#include <string>
#include <vector>

#include "browser/property_bag.h"

namespace tintora {

// A property bag held in memory: enough for a program whose controls are created at run time. Like
// a saved form it keeps only values that differ from their defaults. It also records the keys in the
// order they were written and read, which is what a container (or a test) checks.
class MemoryPropertyBag : public PropertyBag {
 public:
  PropertyValue ReadProperty(const std::string& key, const PropertyValue& defaultValue) const override;
  void WriteProperty(const std::string& key, const PropertyValue& value, const PropertyValue& defaultValue) override;

  bool holds(const std::string& key) const { return values_.count(key) != 0; }
  const std::vector<std::string>& writtenKeys() const { return written_; }
  const std::vector<std::string>& readKeys() const { return read_; }
  // The default given with each key when it was last written.
  const std::map<std::string, PropertyValue>& writtenDefaults() const { return defaults_; }

 private:
  std::map<std::string, PropertyValue> values_;
  std::map<std::string, PropertyValue> defaults_;
  std::vector<std::string> written_;
  mutable std::vector<std::string> read_;
};

}  // namespace tintora
