#include "host/automation_dbus.h"

#include <QCursor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <atomic>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

#include "util/bridge_qt.h"
#include "util/services.h"

namespace tintora {

namespace {

// Once a call has waited kWaitPointerDelayMs, the pointer shows that the program waits, until the
// object goes. Most calls are over long before: showing it for them only flickers, and the first
// showing loads the cursor theme, which costs more than a quick call.
class WaitPointer {
 public:
  WaitPointer() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    delay_.setSingleShot(true);
    QObject::connect(&delay_, &QTimer::timeout, [this] {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      shown_ = true;
    });
    delay_.start(kWaitPointerDelayMs);
  }
  ~WaitPointer() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  QTimer delay_;
  bool shown_ = false;
};

// Sends one call and waits for its reply (or error) in a local event loop, so windows repaint while
// the host works; user input is held back until the call is over. With `silenceMs`, each time the
// call has gone that long unanswered the user is asked whether to keep waiting (SilentHostQuestion);
// a stop throws HostWaitStopped.
QDBusMessage callAndWait(const QDBusMessage& call, int timeoutMs, int silenceMs = 0) {
  QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, timeoutMs);
  if (!pending.isFinished()) {
    std::optional<WaitPointer> waiting(std::in_place);
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer silence;
    QElapsedTimer waited;
    waited.start();
    bool stopped = false;
    if (silenceMs > 0 && installed<SilentHostQuestion>()) {
      silence.setSingleShot(true);
      silence.setTimerType(Qt::PreciseTimer);  // the documented patience, not up to 5 % less
      QObject::connect(&silence, &QTimer::timeout, [&] {
        waiting.reset();  // the plain pointer over the question
        if (!use<SilentHostQuestion>().keepWaiting(static_cast<int>(waited.elapsed()),
                                                   [&] { return pending.isFinished(); })) {
          stopped = true;
          loop.quit();
          return;
        }
        waiting.emplace();
        if (!pending.isFinished()) silence.start(silenceMs);
      });
      silence.start(silenceMs);
    }
    if (!pending.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (stopped) throw HostWaitStopped("the user stopped waiting for the host");
  }
  return pending.reply();
}

// Whether a program owns the bus name now.
bool nameHasOwner(const QString& service) {
  QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "NameHasOwner");
  ask << service;
  const QDBusMessage reply = callAndWait(ask, DBusHostAutomation::kPropertyTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().first().toBool();
}

class DBusObject : public AutomationObject {
 public:
  // blocking: property reads wait on the calling thread, for a search on a thread of its own; the
  // main thread waits in an event loop instead.
  DBusObject(QString service, QString path, QString interface, int commandTimeoutMs, int silenceMs,
             bool blocking = false)
      : service_(std::move(service)),
        path_(std::move(path)),
        interface_(std::move(interface)),
        commandTimeoutMs_(commandTimeoutMs),
        silenceMs_(silenceMs),
        blocking_(blocking) {}

  const QString& path() const { return path_; }

  // Reads a property ahead of its use, so that attaching and the first read share one round trip.
  // False when nobody owns the bus name; a property that cannot be read is left to its later read.
  bool readAhead(const std::string& name) {
    const QDBusMessage reply = getProperty(name);
    if (reply.type() == QDBusMessage::ErrorMessage &&
        (reply.errorName() == "org.freedesktop.DBus.Error.ServiceUnknown" ||
         reply.errorName() == "org.freedesktop.DBus.Error.NameHasNoOwner"))
      return false;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      readAheadName_ = name;
      readAheadValue_ = reply.arguments().first().value<QDBusVariant>().variant();
    }
    return true;
  }

  std::string getTextProperty(const std::string& name) override {
    const QVariant value = property(name);
    if (value.metaType().id() != QMetaType::QString) throw std::runtime_error("property is not a text: " + name);
    return stdText(value.toString());
  }

  void forEachInCollection(const std::string& name, const std::function<bool(AutomationObject&)>& visit) override {
    const QVariant value = property(name);
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>()) {
      value.value<QDBusArgument>() >> paths;
    } else if (value.canConvert<QList<QDBusObjectPath>>()) {
      paths = value.value<QList<QDBusObjectPath>>();
    } else {
      throw std::runtime_error("property is not a collection: " + name);
    }
    for (const QDBusObjectPath& path : paths) {
      DBusObject element(service_, path.path(), kElementInterface, commandTimeoutMs_, silenceMs_, blocking_);
      if (!visit(element)) return;
    }
  }

  void callWithText(const std::string& method, const std::string& argument) override {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, interface_, QString::fromStdString(method));
    call << qText(argument);
    call.setAutoStartService(false);  // the running host only; never one started for the call
    const QDBusMessage reply = callAndWait(call, commandTimeoutMs_, silenceMs_);
    if (reply.type() == QDBusMessage::ReplyMessage) return;
    // No answer in time, but the host is still there: it has the command and is busy with it. A host
    // that left the bus, or answered with an error, did not take it.
    const bool noAnswer = reply.errorName() == QDBusError::errorString(QDBusError::NoReply) ||
                          reply.errorName() == QDBusError::errorString(QDBusError::Timeout);
    if (noAnswer && nameHasOwner(service_)) return;
    throw std::runtime_error("call failed: " + reply.errorMessage().toStdString());
  }

 private:
  QDBusMessage getProperty(const std::string& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service_, path_, "org.freedesktop.DBus.Properties", "Get");
    get << interface_ << QString::fromStdString(name);
    get.setAutoStartService(false);
    if (blocking_) return QDBusConnection::sessionBus().call(get, QDBus::Block, DBusHostAutomation::kPropertyTimeoutMs);
    return callAndWait(get, DBusHostAutomation::kPropertyTimeoutMs);
  }

  QVariant property(const std::string& name) {
    if (readAheadName_ && *readAheadName_ == name) {
      readAheadName_.reset();
      return std::move(readAheadValue_);
    }
    const QDBusMessage reply = getProperty(name);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      throw std::runtime_error("property get failed: " + name);
    return reply.arguments().first().value<QDBusVariant>().variant();
  }

  QString service_, path_, interface_;
  int commandTimeoutMs_;
  int silenceMs_;
  bool blocking_;
  std::optional<std::string> readAheadName_;
  QVariant readAheadValue_;
};

// The host's object, attached to: the collection every caller walks first is read now, since a
// name nobody owns is answered at once by the bus, so this one round trip also tells whether the
// host runs.
std::unique_ptr<DBusObject> attach(const std::string& progId, int commandTimeoutMs, int silenceMs, bool blocking) {
  if (!QDBusConnection::sessionBus().isConnected()) throw std::runtime_error("no session bus");
  const QString service = QString::fromStdString(progId);
  auto host = std::make_unique<DBusObject>(service, "/", service, commandTimeoutMs, silenceMs, blocking);
  if (!host->readAhead("MBApplications")) throw std::runtime_error("not running: " + progId);
  return host;
}

// NotifyHost's walk on a thread of its own, its calls blocking there: the host answers while the
// main thread writes the files. found() waits in an event loop, as a call does, for a search that is
// not over yet.
class DBusCompanionSearch : public CompanionSearch {
 public:
  DBusCompanionSearch(std::string progId, int commandTimeoutMs, int silenceMs)
      : progId_(std::move(progId)), commandTimeoutMs_(commandTimeoutMs), silenceMs_(silenceMs) {
    thread_ = std::thread([this] { search(); });
  }
  ~DBusCompanionSearch() override {
    if (thread_.joinable()) thread_.join();
  }

  std::unique_ptr<AutomationObject> found() override {
    if (!ended_.load(std::memory_order_acquire)) {
      WaitPointer waiting;
      QEventLoop loop;
      loop_ = &loop;
      loop.exec(QEventLoop::ExcludeUserInputEvents);
      loop_ = nullptr;
    }
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    if (!found_) return nullptr;
    return std::make_unique<DBusObject>(QString::fromStdString(progId_), *found_, kElementInterface, commandTimeoutMs_,
                                        silenceMs_);
  }

 private:
  void search() {
    try {
      const auto host = attach(progId_, commandTimeoutMs_, silenceMs_, true);
      host->forEachInCollection("MBApplications", [&](AutomationObject& application) {
        if (!isCompanionName(application.getTextProperty("Name"))) return true;
        found_ = static_cast<DBusObject&>(application).path();
        return false;
      });
    } catch (...) {
      failure_ = std::current_exception();
    }
    ended_.store(true, std::memory_order_release);
    // Posted after the flag, so a found() that saw it unset gets this in its loop; one that never
    // waits leaves it to go with the receiver.
    QMetaObject::invokeMethod(
        &receiver_, [this] { wake(); }, Qt::QueuedConnection);
  }

  void wake() {
    if (loop_) loop_->quit();
  }

  std::string progId_;
  int commandTimeoutMs_;
  int silenceMs_;
  QObject receiver_;  // lives on the thread that made the search, where found() waits
  QEventLoop* loop_ = nullptr;
  std::optional<QString> found_;
  std::exception_ptr failure_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<AutomationObject> DBusHostAutomation::attachToRunning(const std::string& progId) {
  return attach(progId, commandTimeoutMs_, silenceMs_, false);
}

std::unique_ptr<CompanionSearch> DBusHostAutomation::searchAhead(const std::string& progId) {
  return std::make_unique<DBusCompanionSearch>(progId, commandTimeoutMs_, silenceMs_);
}

}  // namespace tintora
