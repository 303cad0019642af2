#include "qt_lookup_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <string>

#include "util/native_path.h"

#ifdef _WIN32
#include <stdlib.h>
#endif

namespace tintora {

namespace {

// Qt reads QT_PLUGIN_PATH as wide text on Windows, so it is written that way there (the ANSI code
// page could not spell every folder name).
void setPluginPathVariable(const std::string& folder) {
#ifdef _WIN32
  _wputenv_s(L"QT_PLUGIN_PATH", nativePath(folder).c_str());
#else
  qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(folder));
#endif
}

}  // namespace

void restrictQtLookup() {
  const std::string programFolder = executableFolder();
#ifdef _WIN32
  // The installation is the executable's folder, with the plugins in its own "plugins" folder,
  // resolved here rather than by whatever qt.conf lies beside the executable.
  const QString plugins = QString::fromStdString(programFolder) + "/plugins";
#else
  // The system Qt's own plugin folder, as the embedded qt.conf names it.
  const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#endif
  // A plugin path from the environment would load code from anywhere. The platform's name
  // (QT_QPA_PLATFORM) stays: it only picks among the plugins found in the paths set below.
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  // The application object adds the executable's folder to the paths set here and keeps only the
  // removals made before it existed. So the folder is first made one of the default paths (through
  // the variable Qt reads them from) and then removed with all the others.
  setPluginPathVariable(programFolder);
  QCoreApplication::libraryPaths();
  qunsetenv("QT_PLUGIN_PATH");
  QCoreApplication::setLibraryPaths({plugins});
}

}  // namespace tintora
