#include <QBuffer>
#include <QGuiApplication>

#include "legend/legend_image_qt.h"
#include "legend/legend_png.h"

namespace tintora {

std::string legendPng(const LegendDrawing& drawing) {
  // Text needs a Qt application; a command-line program has none and may have no display. It is
  // left for the end of the process (destroyed from an exit handler, after Qt's own statics, it would
  // crash), and its notes about the platform are not the program's to say.
  if (!QCoreApplication::instance()) {
    static char name[] = "tintora", platform[] = "-platform", offscreen[] = "offscreen";
#ifdef _WIN32
    // Windows' own platform draws without a screen; the package carries no offscreen plugin.
    static int argc = 1;
#else
    static int argc = 3;
#endif
    static char* argv[] = {name, platform, offscreen, nullptr};
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QGuiApplication(argc, argv);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!legendImage(drawing, 1).save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace tintora
