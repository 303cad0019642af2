#pragma once

#include <cassert>
#include <string>

// Only declared: the views' window type, which a dialog's owner may name without this header needing Qt.
class QWidget;

namespace tintora {

// The way models reach the outside world. Each service is a small interface; the program installs
// real implementations at start, tests install fakes with ScopedService. A service is looked up with
// use<Interface>(); using one that nobody installed is a programming error.

template <class Service>
struct ServiceSlot {
  static Service*& instance() {
    static Service* current = nullptr;
    return current;
  }
};

template <class Service>
Service& use() {
  Service* current = ServiceSlot<Service>::instance();
  assert(current && "service used before an implementation was installed");
  return *current;
}

template <class Service>
bool installed() {
  return ServiceSlot<Service>::instance() != nullptr;
}

template <class Service>
void install(Service* implementation) {
  ServiceSlot<Service>::instance() = implementation;
}

// Installs an implementation for one scope and puts the previous one back afterwards.
template <class Service>
class ScopedService {
 public:
  explicit ScopedService(Service& implementation) : previous_(ServiceSlot<Service>::instance()) {
    ServiceSlot<Service>::instance() = &implementation;
  }
  ~ScopedService() { ServiceSlot<Service>::instance() = previous_; }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Service* previous_;
};

// An opaque window reference: a QWidget* in the Qt program, a window handle on Win32; null means none.
using WindowRef = void*;

// A window handle of the system (an HWND on Windows).
struct NativeWindow {
  void* handle = nullptr;
  friend bool operator==(NativeWindow, NativeWindow) = default;
};

// The window that owns a dialog: one of the program's windows or a window of the system, each kept
// as the type it is, so that a native handle can never be read as a widget (the compiler refuses to
// make an owner from an untyped pointer). The default owner is none.
class DialogOwner {
 public:
  DialogOwner() = default;
  DialogOwner(QWidget* window) : widget_(window) {}
  explicit DialogOwner(NativeWindow window) : native_(window) {}
  // The program's window, or null when the owner is a native window or none.
  QWidget* widget() const { return widget_; }
  // The native window, or a null handle when the owner is the program's window or none.
  NativeWindow native() const { return native_; }
  friend bool operator==(const DialogOwner&, const DialogOwner&) = default;

 private:
  QWidget* widget_ = nullptr;
  NativeWindow native_;
};

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Critical };
enum class MessageResult { Ok, Cancel };

class MessageService {
 public:
  virtual ~MessageService() = default;
  // A modal message box; an empty title shows the program's title.
  virtual MessageResult show(const std::string& text, const std::string& title, MessageButtons buttons,
                             MessageIcon icon) = 0;
};

// The program's exit statuses, so a script that starts it can tell how the run ended.
inline constexpr int kExitDone = 0;         // a completed export the host was told of, or a cancel
inline constexpr int kExitFailed = 1;       // nothing exported, or the host was told of a failure
inline constexpr int kExitHostMissing = 2;  // the host could not be told (not running, or refused)

// Ending the whole program at once: no further window events run. The real implementation never
// returns; a test fake records the call and returns. Each road ends in one such call with nothing
// after it, so the fake's return leaves nothing to run.
class ProgramExit {
 public:
  virtual ~ProgramExit() = default;
  virtual void endProgram(int exitStatus) = 0;
};

class ProgramFolder {
 public:
  virtual ~ProgramFolder() = default;
  // The folder of the running executable, without a trailing separator.
  virtual std::string path() const = 0;
};

class DecimalSeparator {
 public:
  virtual ~DecimalSeparator() = default;
  // The decimal separator of the user's regional settings ('.' or ',').
  virtual char separator() const = 0;
};

class TopmostPlacement {
 public:
  virtual ~TopmostPlacement() = default;
  // Puts the window above all others (onTop) or back among them; keeps its place and size.
  virtual void setTopmost(WindowRef window, bool onTop) = 0;
};

// Where a run notes its milestones (the editor shown, OK clicked, the export written), for timing the
// program from outside. The Qt program's log is off unless Qt's logging rules turn it on; with none
// installed nothing is noted.
class MilestoneLog {
 public:
  virtual ~MilestoneLog() = default;
  virtual void note(const char* what) = 0;
};

// The program's title, shown on message boxes that name no title.
inline constexpr const char* kProgramTitle = "Tintora";

// Shorthands for the common uses.
MessageResult showMessage(const std::string& text, const std::string& title = "",
                          MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);
void endProgram(int exitStatus = kExitDone);
std::string programFolder();
char decimalSeparator();
void noteMilestone(const char* what);

}  // namespace tintora
