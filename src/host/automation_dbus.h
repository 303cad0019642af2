#pragma once

#include "host/automation.h"

namespace tintora {

// Host automation over the D-Bus session bus. The ProgID is the bus name; the application object is
// "/" with the interface of the same name; a collection property is a list of object paths whose
// elements carry the interface "MapInfo.MBApplication"; properties are read with
// org.freedesktop.DBus.Properties.Get.
class DBusHostAutomation : public HostAutomation {
 public:
  std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) override;
};

inline constexpr const char* kElementInterface = "MapInfo.MBApplication";

}  // namespace tintora
