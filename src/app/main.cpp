#include <QApplication>

#include "browser/browser_service_qt.h"
#include "colour/colour_dialog_factory_qt.h"
#include "host/automation_dbus.h"
#include "host/startup_window.h"
#include "util/services_qt.h"
#ifdef _WIN32
#include "util/file_dialog_win32.h"
#else
#include "util/file_dialog_qt.h"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tintora");
  tintora::installQtServices();
  tintora::installColourDialogServices();
  static tintora::DBusHostAutomation automation;
  tintora::install<tintora::HostAutomation>(&automation);
  static tintora::QtLutBrowserService browser;
  tintora::install<tintora::LutBrowserService>(&browser);
#ifdef _WIN32
  static tintora::Win32FileDialogService fileDialogs;
#else
  static tintora::QtFileDialogService fileDialogs;
#endif
  tintora::install<tintora::FileDialogService>(&fileDialogs);

  tintora::MILut model;
  tintora::StartupWindow window(model);
  window.load();
  // Reached only if the editor ever returns without ending the program.
  window.show();
  return app.exec();
}
