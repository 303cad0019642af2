// tintora-host: a stand-in for the GIS host's automation server, for tests and the demo.
// usage: tintora-host [--once] [--do-delay MS] NAME...   (the names of the running companion applications)
// Prints "ready" once it serves the bus, then one line "Do NAME COMMAND" for every command received.
// --once ends it after the first command; --do-delay answers each Do only MS milliseconds after
// receiving it, as a busy GIS does.
// tintora-host map ...: a map host that reads a layer, runs Tintora on it and draws the coloured map
// (see map_command_qt.h).
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "hostapp/host_standin_dbus.h"
#include "hostapp/map_command_qt.h"

namespace {
constexpr const char* kUsage =
    "usage: tintora-host [--once] [--do-delay MS] NAME...\n"
    "       tintora-host map --help\n"
    "\n"
    "Serves MapInfo.Application on the session bus as the GIS host does, with the companion\n"
    "applications NAME... (elements /applications/0, /applications/1, ...). Prints \"ready\", then\n"
    "\"Do NAME COMMAND\" for every command received.\n"
    "  --once         end after the first command\n"
    "  --do-delay MS  answer each Do only MS milliseconds after receiving it, as a busy GIS does\n"
    "\n"
    "tintora-host map reads a vector layer, runs Tintora on its values and draws the coloured map.\n";
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "map") return tintora::runMapCommand(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    if (arg.starts_with("--") && arg != "--once" && arg != "--do-delay") {
      std::fprintf(stderr, "tintora-host: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  QCoreApplication app(argc, argv);
  QStringList names = app.arguments().mid(1);
  const bool once = names.removeAll("--once") > 0;
  int doDelayMs = 0;
  if (const qsizetype at = names.indexOf("--do-delay"); at >= 0 && at + 1 < names.size()) {
    doDelayMs = names.at(at + 1).toInt();
    names.remove(at, 2);
  }
  tintora::HostStandIn host(names, [&](const QString& name, const QString& command) {
    std::printf("Do %s %s\n", name.toLocal8Bit().constData(), command.toLocal8Bit().constData());
    std::fflush(stdout);
    if (once) QCoreApplication::quit();
  });
  host.setDoDelay(doDelayMs);
  if (!host.start()) {
    std::fprintf(stderr, "tintora-host: cannot serve MapInfo.Application on the session bus\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
