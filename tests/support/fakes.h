#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/automation.h"
#include "util/services.h"

namespace tintora::testing {

// A message box that records what it was asked and answers with a preset reply.
class FakeMessages : public MessageService {
 public:
  struct Shown {
    std::string text, title;
    MessageButtons buttons;
    MessageIcon icon;
  };
  MessageResult show(const std::string& text, const std::string& title, MessageButtons buttons,
                     MessageIcon icon) override {
    shown.push_back({text, title, buttons, icon});
    return reply;
  }
  std::vector<Shown> shown;
  MessageResult reply = MessageResult::Ok;
};

class FakeExit : public ProgramExit {
 public:
  void endProgram(int exitStatus) override {
    ++ends;
    status = exitStatus;
  }
  int ends = 0;
  int status = -1;  // the last exit status; -1 before any end
};

class FakeFolder : public ProgramFolder {
 public:
  std::string path() const override { return folder; }
  std::string folder;
};

class FakeSeparator : public DecimalSeparator {
 public:
  char separator() const override { return decimal; }
  char decimal = '.';
};

class FakeTopmost : public TopmostPlacement {
 public:
  void setTopmost(WindowRef window, bool onTop) override { calls.push_back({window, onTop}); }
  std::vector<std::pair<WindowRef, bool>> calls;
};

// An in-process automation server: applications by name, each recording the commands it receives.
class FakeAutomation : public HostAutomation {
 public:
  struct Application {
    Application(std::string applicationName = "", bool failingDo = false)
        : name(std::move(applicationName)), failDo(failingDo) {}
    std::string name;
    std::vector<std::string> received;
    bool failDo = false;
  };
  std::unique_ptr<AutomationObject> attachToRunning(const std::string& progId) override;
  bool running = true;
  bool failEnumeration = false;
  std::string attachedProgId;
  std::vector<Application> applications;
  int namesRead = 0;
  std::vector<std::string> allReceived() const;
};

// A folder name that no local 8-bit code page holds: bytes that are not UTF-8 on Linux, letters of
// scripts that share no ANSI code page on Windows (the name in UTF-8, as the program holds paths).
#ifdef _WIN32
inline constexpr const char* kOddFolderName = "\xce\xa9-\xd0\xb6-\xe4\xb8\xad-\xe0\xa4\x85";
#else
inline constexpr const char* kOddFolderName = "\xff\xfe-dossier-\xe9t\xe9";
#endif

// Every core service faked, installed for the life of the object, with a fresh temporary program
// folder that is removed afterwards.
class FakeServices {
 public:
  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  std::string file(const std::string& name) const;  // a path in the program folder
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

  FakeMessages messages;
  FakeExit exit;
  FakeFolder folder;
  FakeSeparator separator;
  FakeTopmost topmost;
  FakeAutomation automation;

 private:
  std::string root_;  // the temporary folder made for the test, even when a test moves `folder`
  ScopedService<MessageService> messagesScope_{messages};
  ScopedService<ProgramExit> exitScope_{exit};
  ScopedService<ProgramFolder> folderScope_{folder};
  ScopedService<DecimalSeparator> separatorScope_{separator};
  ScopedService<TopmostPlacement> topmostScope_{topmost};
  ScopedService<HostAutomation> automationScope_{automation};
};

}  // namespace tintora::testing
