#include "qt_lookup_qt.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include "util/native_path.h"

namespace tintora {

void restrictQtLookup() {
  const QString programFolder = QString::fromStdString(pathText(nativePath(executableFolder())));
#ifdef _WIN32
  // The installation is the executable's folder, with the plugins in its own "plugins" folder,
  // resolved here rather than by whatever qt.conf lies beside the executable.
  const QString plugins = programFolder + "/plugins";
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
  qputenv("QT_PLUGIN_PATH", QFile::encodeName(programFolder));
  QCoreApplication::libraryPaths();
  qunsetenv("QT_PLUGIN_PATH");
  QCoreApplication::setLibraryPaths({plugins});
}

}  // namespace tintora
