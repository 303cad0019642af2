#include <algorithm>
#include <cctype>

#include "host/automation.h"
#include "util/services.h"

namespace tintora {

namespace {
std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

bool NotifyHost(int32_t status) {
  bool delivered = false;
  bool stopped = false;
  try {
    auto host = use<HostAutomation>().attachToRunning(kHostProgId);
    const std::string command = "G" + std::to_string(status);
    host->forEachInCollection("MBApplications", [&](AutomationObject& application) {
      if (upperCase(application.getTextProperty("Name")) != kCompanionName) return true;
      application.callWithText("Do", command);
      delivered = true;
      return false;
    });
  } catch (const HostWaitStopped&) {
    // The user has just said so; the colours stay in lut.tmp.
    stopped = true;
  } catch (...) {
    delivered = false;
  }
  if (!delivered && !stopped)
    showMessage("Unable to find MapInfo application running", "Problem", MessageButtons::Ok, MessageIcon::Critical);
  return delivered;
}

}  // namespace tintora
