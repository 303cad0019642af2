#pragma once

#include "host/automation.h"

namespace tintora {

// Host automation over the D-Bus session bus. The ProgID is the bus name; the application object is
// "/" with the interface of the same name; a collection property is a list of object paths whose
// elements carry the interface "MapInfo.MBApplication"; properties are read with
// org.freedesktop.DBus.Properties.Get.
//
// Every call waits for its reply without blocking the window: the event loop keeps repainting (the
// user's input waits until the call is over) and the pointer shows that the program waits. The
// search ahead makes its reads on a thread of its own.
class DBusHostAutomation : public HostAutomation {
 public:
  // How long a property read, and a command (a busy GIS may take long over one), may take.
  static constexpr int kPropertyTimeoutMs = 25000;
  static constexpr int kCommandTimeoutMs = 120000;

  // silenceMs: how long a command goes unanswered before the user is asked (kHostSilenceMs).
  explicit DBusHostAutomation(int commandTimeoutMs = kCommandTimeoutMs, int silenceMs = kHostSilenceMs)
      : commandTimeoutMs_(commandTimeoutMs), silenceMs_(silenceMs) {}
  std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) override;
  std::unique_ptr<CompanionSearch> searchAhead(const std::string& progId) override;

 private:
  int commandTimeoutMs_;
  int silenceMs_;
};

inline constexpr const char* kElementInterface = "MapInfo.MBApplication";

}  // namespace tintora
