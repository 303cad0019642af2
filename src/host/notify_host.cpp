/*
 * Tells the companion application in the running host how the run ended. SearchForCompanion can
 * begin the search early; NotifyHost then uses what that search found or, when given none, walks
 * the host's applications itself. It returns whether the command went out, and a failure shows a
 * message unless the user stopped the wait.
 */
#include <algorithm>
#include <cctype>

#include "host/automation.h"
#include "util/services.h"

namespace tintora {

bool isCompanionName(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper == kCompanionName;
}

std::unique_ptr<CompanionSearch> SearchForCompanion() {
  if (!installed<HostAutomation>()) return nullptr;
  try {
    return use<HostAutomation>().searchAhead(kHostProgId);
  } catch (...) {
    return nullptr;  // NotifyHost searches again itself, and reports what it finds
  }
}

bool NotifyHost(int32_t status, CompanionSearch* ahead) {
  bool delivered = false;
  bool stopped = false;
  try {
    // Status 0 is sent as "G0" and -1 as "G-1".
    const std::string command = "G" + std::to_string(status);
    if (ahead) {
      if (const std::unique_ptr<AutomationObject> application = ahead->found()) {
        application->callWithText("Do", command);
        delivered = true;
      }
    } else {
      auto host = use<HostAutomation>().attachToRunning(kHostProgId);
      host->forEachInCollection("MBApplications", [&](AutomationObject& application) {
        // Returning true moves on to the next application and false ends the walk, so only the
        // first match gets the command.
        if (!isCompanionName(application.getTextProperty("Name"))) return true;
        application.callWithText("Do", command);
        delivered = true;
        return false;
      });
    }
  } catch (const HostWaitStopped&) {
    // The user has just said so; the colours stay in lut.tmp.
    stopped = true;
  } catch (...) {
    // Resets the flag in case the throw came after the command was sent.
    delivered = false;
  }
  if (!delivered && !stopped)
    showMessage("Unable to find MapInfo application running", "Problem", MessageButtons::Ok, MessageIcon::Critical);
  return delivered;
}

}  // namespace tintora
