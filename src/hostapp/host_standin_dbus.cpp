/*
 * Answers D-Bus calls for a fixed list of names. start() claims "/" and everything below it; calls
 * then reach handleMessage(), which sorts them by path, interface and member. Property reads are
 * answered from names_, and a command goes to the callback before its reply is sent. The number in
 * an element's path is its position in names_, so the list must keep its order.
 */
#include "hostapp/host_standin_dbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>

#include "host/automation.h"
#include "host/automation_dbus.h"

namespace tintora {

namespace {
const QString kPropertiesInterface = "org.freedesktop.DBus.Properties";
const QString kElementPrefix = "/applications/";
}  // namespace

HostStandIn::HostStandIn(QStringList applicationNames, std::function<void(const QString&, const QString&)> received)
    : names_(std::move(applicationNames)), received_(std::move(received)) {
  qDBusRegisterMetaType<QList<QDBusObjectPath>>();
}

bool HostStandIn::start() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // SubPath routes calls for the paths below "/" to this one object. The name is claimed last, so
  // a client that sees it finds the objects already there.
  if (!bus.registerVirtualObject("/", this, QDBusConnection::SubPath)) return false;
  return bus.registerService(kHostProgId);
}

// -1 stands for a path that is no element: with two names "/applications/1" gives 1, while
// "/applications/2", "/applications/x" and "/" give -1.
int HostStandIn::elementIndex(const QString& path) const {
  if (!path.startsWith(kElementPrefix)) return -1;
  bool ok = false;
  const int index = path.mid(kElementPrefix.size()).toInt(&ok);
  return ok && index >= 0 && index < names_.size() ? index : -1;
}

QString HostStandIn::introspect(const QString& path) const {
  if (path == "/")
    return QString(
               "<interface name=\"%1\"><property name=\"MBApplications\" type=\"ao\" access=\"read\"/>"
               "</interface>")
        .arg(kHostProgId);
  if (elementIndex(path) >= 0)
    return QString(
               "<interface name=\"%1\"><property name=\"Name\" type=\"s\" access=\"read\"/>"
               "<method name=\"Do\"><arg name=\"command\" type=\"s\" direction=\"in\"/></method>"
               "</interface>")
        .arg(kElementInterface);
  return QString();
}

bool HostStandIn::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString path = message.path();
  const int element = elementIndex(path);
  // Returns true because an error reply also counts as handled; after false QtDBus sends an error
  // of its own.
  auto replyError = [&](const QString& text) {
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, text));
    return true;
  };

  if (message.interface() == kPropertiesInterface && message.member() == "Get") {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 2) return replyError("Get takes an interface and a name");
    const QString interface = args[0].toString();
    const QString name = args[1].toString();
    if (path == "/" && interface == kHostProgId && name == "MBApplications") {
      QList<QDBusObjectPath> paths;
      for (int i = 0; i < names_.size(); ++i) paths << QDBusObjectPath(kElementPrefix + QString::number(i));
      // Get returns a variant by the D-Bus standard, so the list is wrapped in a QDBusVariant;
      // otherwise the reply would carry a bare array.
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(paths)))));
      return true;
    }
    if (element >= 0 && interface == kElementInterface && name == "Name") {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(names_[element]))));
      return true;
    }
    return replyError("no such property: " + name);
  }
  if (element >= 0 && message.interface() == kElementInterface && message.member() == "Do") {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 1 || args[0].metaType().id() != QMetaType::QString) return replyError("Do takes one text");
    if (received_) received_(names_[element], args[0].toString());
    if (doDelayMs_ > 0) {
      // The reply is built now and captured by value, since `message` may be gone when the timer
      // fires. With `this` as context the timer is dropped if the object is destroyed.
      QTimer::singleShot(doDelayMs_, this,
                         [connection, reply = message.createReply()] { QDBusConnection(connection).send(reply); });
    } else {
      connection.send(message.createReply());
    }
    return true;
  }
  return false;
}

}  // namespace tintora
