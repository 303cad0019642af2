#pragma once

#include "host/automation.h"

namespace tintora {

// Host automation through OLE Automation (Windows only). Attaching finds the class of the ProgID in
// the registry and takes the object that is registered for it in the running object table; no new
// instance is ever started. Members are reached late-bound through IDispatch by name, a collection
// is walked through its _NewEnum enumerator one element at a time, and texts travel as BSTRs in the
// system's ANSI code page. COM is initialised on the calling thread for as long as any object that
// attachToRunning returned is alive. Every failure throws std::runtime_error naming the member and
// the HRESULT.
class ComHostAutomation : public HostAutomation {
 public:
  std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) override;
};

}  // namespace tintora
