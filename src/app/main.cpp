#include <QApplication>

#include "colour/colour_dialog_factory_qt.h"
#include "host/automation_dbus.h"
#include "host/startup_window.h"
#include "util/services_qt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tintora");
  tintora::installQtServices();
  tintora::installColourDialogServices();
  static tintora::DBusHostAutomation automation;
  tintora::install<tintora::HostAutomation>(&automation);

  tintora::MILut model;
  tintora::StartupWindow window(model);
  window.load();
  // Reached only if the editor ever returns without ending the program.
  window.show();
  return app.exec();
}
