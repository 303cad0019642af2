// A platform plugin as someone could plant it in the program folder. It claims the platform
// "planted"; whenever Qt loads it, it leaves a mark at the path in TINTORA_PLANTED_MARK.

#include <QObject>
#include <QtPlugin>
#include <cstdio>
#include <cstdlib>

namespace {
struct Mark {
  Mark() {
    if (const char* path = std::getenv("TINTORA_PLANTED_MARK"))
      if (std::FILE* file = std::fopen(path, "w")) std::fclose(file);
  }
} mark;
}  // namespace

class PlantedPlatform : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "planted_plugin.json")
};

#include "planted_plugin.moc"
