#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tintora {

// A late-bound automation object: members are looked up by name at run time. Every call throws
// (a std::exception) when the member is missing or the call fails.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  virtual std::string getTextProperty(const std::string& name) = 0;
  // Enumerates the collection that a property holds, from its first element, until visit returns
  // false or the elements run out.
  virtual void forEachInCollection(const std::string& property,
                                   const std::function<bool(AutomationObject&)>& visit) = 0;
  virtual void callWithText(const std::string& method, const std::string& argument) = 0;
};

// The search for the companion application that NotifyHost makes, begun ahead of it.
class CompanionSearch {
 public:
  virtual ~CompanionSearch() = default;
  // Waits for the search to end: the application found, or null when none has the name. Throws as
  // the walk does (the host not running, a property that cannot be read).
  virtual std::unique_ptr<AutomationObject> found() = 0;
};

// Attaching to the running object registered under a ProgID; never starts a new instance. Throws
// when none is running.
class HostAutomation {
 public:
  virtual ~HostAutomation() = default;
  virtual std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) = 0;
  // Begins, in the background, NotifyHost's search of the host's MBApplications for the first
  // application whose Name is the companion's (isCompanionName), reading exactly what that walk
  // reads, in its order. Null where the road cannot search in the background; NotifyHost then walks
  // the collection itself.
  virtual std::unique_ptr<CompanionSearch> searchAhead(const std::string& /*progId*/) { return nullptr; }
};

inline constexpr const char* kHostProgId = "MapInfo.Application";
inline constexpr const char* kCompanionName = "HUEPAINT.MBX";
// Whether an application's Name is the companion's: upper-cased, exactly kCompanionName.
bool isCompanionName(const std::string& name);

// A call to the host that has waited this long shows the wait pointer until it is over, on every
// automation road. Most calls are over long before: showing it for them only flickers.
inline constexpr int kWaitPointerDelayMs = 200;

// How long a command may go unanswered before the user is asked whether to keep waiting for the
// host or to stop; asked again after each further period of silence. A GIS busy with a command
// answers within a few seconds; one that stays silent longer may never answer.
inline constexpr int kHostSilenceMs = 10000;

// The question to the user about a host that has not answered a command, on every automation road.
// keepWaiting shows it (the command has waited `waitedMs`) and returns the answer: true to keep
// waiting, false to stop. Meanwhile it asks `answered` now and then, and once the host has answered
// the question goes away by itself (true). Without one installed nobody is asked and the command
// waits as long as its limit allows.
class SilentHostQuestion {
 public:
  virtual ~SilentHostQuestion() = default;
  virtual bool keepWaiting(int waitedMs, const std::function<bool()>& answered) = 0;
};

// A command the user stopped waiting for: the host may still take it, but the program goes on
// without its answer.
class HostWaitStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tells the companion application the status of the export: G0 for success, G-1 for a failure.
// Returns true when the command was delivered; otherwise shows "Unable to find MapInfo application
// running" (unless the user chose to stop waiting for the host) and returns false. Ending the
// program is the caller's (MILut::finish). With `ahead` (from SearchForCompanion) it uses what that
// search found instead of walking the host's applications itself.
bool NotifyHost(int32_t status, CompanionSearch* ahead = nullptr);

// Begins the search NotifyHost makes, where the automation road can make it in the background, so
// that the host answers it while the program works; null where it cannot.
std::unique_ptr<CompanionSearch> SearchForCompanion();

}  // namespace tintora
