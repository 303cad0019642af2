#pragma once

#include <QDBusVirtualObject>
#include <QStringList>
#include <functional>

namespace tintora {

// A stand-in for the host's automation server on the session bus: the application object at "/"
// lists one element per application name at /applications/N; each element answers Name and Do.
// Every command that Do receives is passed to `received` with the application's name.
class HostStandIn : public QDBusVirtualObject {
  Q_OBJECT
 public:
  HostStandIn(QStringList applicationNames, std::function<void(const QString&, const QString&)> received);

  // Registers the bus name and the objects; false when the name is taken or there is no bus.
  bool start();
  // Do answers this long after it received its command, as a busy GIS does.
  void setDoDelay(int milliseconds) { doDelayMs_ = milliseconds; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  int elementIndex(const QString& path) const;

  QStringList names_;
  std::function<void(const QString&, const QString&)> received_;
  int doDelayMs_ = 0;
};

}  // namespace tintora
