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
#include <optional>
#include <stdexcept>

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
  DBusObject(QString service, QString path, QString interface, int commandTimeoutMs, int silenceMs)
      : service_(std::move(service)),
        path_(std::move(path)),
        interface_(std::move(interface)),
        commandTimeoutMs_(commandTimeoutMs),
        silenceMs_(silenceMs) {}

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
      DBusObject element(service_, path.path(), kElementInterface, commandTimeoutMs_, silenceMs_);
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
  std::optional<std::string> readAheadName_;
  QVariant readAheadValue_;
};

}  // namespace

std::unique_ptr<AutomationObject> DBusHostAutomation::attachToRunning(const std::string& progId) {
  if (!QDBusConnection::sessionBus().isConnected()) throw std::runtime_error("no session bus");
  const QString service = QString::fromStdString(progId);
  auto host = std::make_unique<DBusObject>(service, "/", service, commandTimeoutMs_, silenceMs_);
  // The collection every caller walks first, read now: a name nobody owns is answered at once by the
  // bus, so this one round trip also tells whether the host runs.
  if (!host->readAhead("MBApplications")) throw std::runtime_error("not running: " + progId);
  return host;
}

}  // namespace tintora
