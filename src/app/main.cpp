#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include "browser/browser_service_qt.h"
#include "colour/colour_dialog_factory_qt.h"
#include "editorwindows/editor_window_service_qt.h"
#ifdef _WIN32
#include <windows.h>
// windows.h first: the Qt headers after it expect its types.
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "host/automation_com.h"
#include "util/bridge_qt.h"
#include "util/file_dialog_win32.h"
#else
#include "host/automation_dbus.h"
#include "util/file_dialog_qt.h"
#endif
#include "host/silent_host_question_qt.h"
#include "host/startup_window.h"
#include "qt_lookup_qt.h"
#include "util/first_frame_qt.h"
#include "util/services_qt.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Every DLL loaded from here on comes from the system folder, never from the program folder that
  // the host writes into: the plugins' imports, and the system DLLs a static build delay-loads.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
#endif
  tintora::restrictQtLookup();
  // Nothing is read from the command line, so Qt gets none either (-platformpluginpath, -plugin).
  static char programName[] = "tintora";
  int argumentCount = 1;
  char* arguments[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
  QApplication app(argumentCount, arguments);
  QApplication::setApplicationName("Tintora");
  // The icon goes to the windows after the first window's first frame, and after what else waited
  // for that frame: decoding its sizes and handing them to the window system would hold the
  // frame back by a few milliseconds.
  tintora::afterFirstFrame(&app, [] {
    QTimer::singleShot(0, [] {
      QIcon icon;
      // Every size the build packed (packaging/icon).
      for (const QString& name : QDir(":/icon").entryList(QDir::Files)) {
        // Read as the PNGs they are: guessing the format would load every image plugin Qt has.
        QImageReader reader(":/icon/" + name, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
      }
      QApplication::setWindowIcon(icon);
    });
  });
  tintora::installQtServices();
  tintora::noteMilestone("qt-ready");
  tintora::installColourDialogServices();
#ifdef _WIN32
  static tintora::ComHostAutomation automation;
  automation.setWaitPointer([](bool show) {
    if (show)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QGuiApplication::restoreOverrideCursor();
  });
  static tintora::Win32FileDialogService fileDialogs(
      [](QWidget* window) { return tintora::NativeWindow{tintora::nativeWindowOf(window)}; });
#else
  static tintora::DBusHostAutomation automation;
  static tintora::QtFileDialogService fileDialogs;
#endif
  tintora::install<tintora::HostAutomation>(&automation);
  static tintora::QtSilentHostQuestion silentHost;
  tintora::install<tintora::SilentHostQuestion>(&silentHost);
  tintora::install<tintora::FileDialogService>(&fileDialogs);
  static tintora::QtLutBrowserService browser;
  tintora::install<tintora::LutBrowserService>(&browser);
  static tintora::QtEditorWindowService editorWindows;
  tintora::install<tintora::EditorWindowService>(&editorWindows);

  tintora::MILut model;
  tintora::StartupWindow window(model);
  window.load();
  // Reached only if the editor ever returns without ending the program.
  window.show();
  return app.exec();
}
