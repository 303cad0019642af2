#include <QApplication>

#include "browser/browser_service_qt.h"
#include "host/automation_dbus.h"
#include "host/startup_window.h"
#include "util/services_qt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tintora");
  tintora::installQtServices();
  static tintora::DBusHostAutomation automation;
  tintora::install<tintora::HostAutomation>(&automation);
  static tintora::QtLutBrowserService browser;
  tintora::install<tintora::LutBrowserService>(&browser);

  tintora::MILut model;
  tintora::StartupWindow window(model);
  window.load();
  // Reached only if the editor ever returns without ending the program.
  window.show();
  return app.exec();
}
