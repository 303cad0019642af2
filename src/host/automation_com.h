#pragma once

#include <functional>

#include "host/automation.h"

namespace tintora {

// Host automation through OLE Automation (Windows only). Attaching finds the class of the ProgID in
// the registry and takes the object that is registered for it in the running object table; no new
// instance is ever started. Members are reached late-bound through IDispatch by name, a collection
// is walked through its _NewEnum enumerator one element at a time, and texts travel as BSTRs in the
// system's ANSI code page. Every failure throws std::runtime_error naming the member and the HRESULT.
//
// The calls are made by a thread of the automation objects' own, so that the calling (window's)
// thread only waits: meanwhile it dispatches posted and sent messages, painting and timers (its
// windows repaint, and calls into objects of its own apartment are served), while the user's input
// stays queued until the call is over. A property read may take kPropertyTimeoutMs, a command
// kCommandTimeoutMs; a command not answered in that time counts as delivered while the host's object
// is still in the running object table, and fails once it is not. A host that ends during a call
// fails it at once. Each time a command has gone silenceMs unanswered the user is asked whether to
// keep waiting (SilentHostQuestion); a stop throws HostWaitStopped.
class ComHostAutomation : public HostAutomation {
 public:
  static constexpr int kPropertyTimeoutMs = 25000;
  static constexpr int kCommandTimeoutMs = 120000;

  explicit ComHostAutomation(int commandTimeoutMs = kCommandTimeoutMs, int propertyTimeoutMs = kPropertyTimeoutMs,
                             int silenceMs = kHostSilenceMs)
      : commandTimeoutMs_(commandTimeoutMs), propertyTimeoutMs_(propertyTimeoutMs), silenceMs_(silenceMs) {}

  // Shows (true) and hides (false) the pointer that says the program waits; the program passes its
  // toolkit's wait cursor. Without it nothing is shown.
  void setWaitPointer(std::function<void(bool)> show) { waitPointer_ = std::move(show); }

  std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) override;

 private:
  int commandTimeoutMs_;
  int propertyTimeoutMs_;
  int silenceMs_;
  std::function<void(bool)> waitPointer_;
};

}  // namespace tintora
