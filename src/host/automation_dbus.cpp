#include "host/automation_dbus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <stdexcept>

#include "util/bridge_qt.h"

namespace tintora {

namespace {

constexpr int kCallTimeoutMs = 10000;

class DBusObject : public AutomationObject {
 public:
  DBusObject(QString service, QString path, QString interface)
      : service_(std::move(service)), path_(std::move(path)), interface_(std::move(interface)) {}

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
      DBusObject element(service_, path.path(), kElementInterface);
      if (!visit(element)) return;
    }
  }

  void callWithText(const std::string& method, const std::string& argument) override {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, interface_, QString::fromStdString(method));
    call << qText(argument);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
      throw std::runtime_error("call failed: " + reply.errorMessage().toStdString());
  }

 private:
  QVariant property(const std::string& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service_, path_, "org.freedesktop.DBus.Properties", "Get");
    get << interface_ << QString::fromStdString(name);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      throw std::runtime_error("property get failed: " + name);
    return reply.arguments().first().value<QDBusVariant>().variant();
  }

  QString service_, path_, interface_;
};

}  // namespace

std::unique_ptr<AutomationObject> DBusHostAutomation::attachToRunning(const std::string& progId) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) throw std::runtime_error("no session bus");
  const QString service = QString::fromStdString(progId);
  const auto registered = bus.interface()->isServiceRegistered(service);
  if (!registered.isValid() || !registered.value()) throw std::runtime_error("not running: " + progId);
  return std::make_unique<DBusObject>(service, "/", service);
}

}  // namespace tintora
