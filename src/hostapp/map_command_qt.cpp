#include "hostapp/map_command_qt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <vector>

#include "hostapp/map_exchange.h"
#include "hostapp/map_layer.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_projection.h"
#include "hostapp/map_window.h"
#include "hostapp/tintora_run_dbus.h"

namespace tintora {

namespace {

constexpr const char* kUsage =
    "usage: tintora-host map --layer FILE[:LAYER] --key FIELD\n"
    "                        [--values TABLE --join COLUMN --value COLUMN | --value FIELD]\n"
    "                        [--tintora PROGRAM] [--folder DIR] [--png OUT.png] [NAME...]\n";

struct Options {
  QString layer, key, values, join, value, tintora, folder, png;
  QStringList names;
};

void say(const QString& line) {
  std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

int refuse(const QString& why) {
  std::fprintf(stderr, "tintora-host map: %s\n%s", why.toLocal8Bit().constData(), kUsage);
  return 2;
}

// Options with a value; anything else is an application name.
std::optional<Options> parse(const QStringList& args, QString& error) {
  Options options;
  const std::pair<const char*, QString Options::*> named[] = {
      {"--layer", &Options::layer},   {"--key", &Options::key},     {"--values", &Options::values},
      {"--join", &Options::join},     {"--value", &Options::value}, {"--tintora", &Options::tintora},
      {"--folder", &Options::folder}, {"--png", &Options::png},
  };
  for (int i = 0; i < args.size(); ++i) {
    bool matched = false;
    for (const auto& [flag, field] : named) {
      if (args[i] != flag) continue;
      if (i + 1 >= args.size()) {
        error = QString(flag) + " needs a value";
        return std::nullopt;
      }
      options.*field = args[++i];
      matched = true;
    }
    if (matched) continue;
    if (args[i].startsWith("--")) {
      error = "unknown option " + args[i];
      return std::nullopt;
    }
    options.names << args[i];
  }
  if (options.layer.isEmpty() || options.key.isEmpty())
    error = "--layer and --key are needed";
  else if (options.value.isEmpty())
    error = "--value is needed (a field of the layer, or with --values a column)";
  else if (options.values.isEmpty() != options.join.isEmpty())
    error = "--values and --join go together";
  if (!error.isEmpty()) return std::nullopt;
  if (options.names.isEmpty()) options.names << "HUEPAINT.MBX";
  return options;
}

std::optional<MapLayer> load(const Options& options) {
  QElapsedTimer timer;
  timer.start();
  try {
    MapLayer layer = readLayer({options.layer.toStdString(), options.key.toStdString(),
                                options.values.isEmpty() ? options.value.toStdString() : std::string()});
    if (!options.values.isEmpty())
      joinValues(layer, {options.values.toStdString(), options.join.toStdString(), options.value.toStdString()});
    projectLayer(layer);
    int withoutShape = 0, missing = 0, notNumbers = 0;
    for (const MapObject& object : layer.objects) {
      withoutShape += object.hasShape() ? 0 : 1;
      missing += object.valueKind == MapObject::Value::Missing ? 1 : 0;
      notNumbers += object.valueKind == MapObject::Value::NotANumber ? 1 : 0;
    }
    say(QString("%1: %2 objects, %3 without shape, %4 without value, %5 with a value that is not a number (%6 ms)")
            .arg(options.layer)
            .arg(layer.objects.size())
            .arg(withoutShape)
            .arg(missing)
            .arg(notNumbers)
            .arg(timer.elapsed()));
    say("Projection: " + QString::fromStdString(layer.projection));
    return layer;
  } catch (const LayerError& e) {
    std::fprintf(stderr, "tintora-host map: %s\n", e.what());
    return std::nullopt;
  }
}

}  // namespace

int runMapCommand(int argc, char** argv) {
  QStringList args;
  for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QString error;
  const std::optional<Options> options = parse(args, error);
  if (!options) return refuse(error);
  // The picture needs no screen: a headless run draws on the offscreen platform, chosen on our own
  // command line so that Tintora, which inherits the environment, still opens on the user's display.
  std::vector<char*> qtArgs{argv[0]};
  char platform[] = "-platform", offscreen[] = "offscreen";
  if (!options->png.isEmpty()) qtArgs.insert(qtArgs.end(), {platform, offscreen});
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());

  std::optional<MapLayer> layer = load(*options);
  if (!layer) return 1;
  MapPicture picture(*layer);

  const QString program =
      options->tintora.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("tintora") : options->tintora;
  TintoraRun run({program, options->folder, options->names}, *layer);
  if (!run.serve(error)) {
    std::fprintf(stderr, "tintora-host map: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  QObject::connect(&run, &TintoraRun::commandReceived, &say);
  say("Program folder: " + run.programFolder());
  say("ready");

  std::unique_ptr<MapWindow> window;
  if (options->png.isEmpty()) {
    window = std::make_unique<MapWindow>(picture);
    window->resize(window->sizeHint());
    window->show();
    QObject::connect(window.get(), &MapWindow::recolourRequested, [&] {
      QString why;
      if (run.start(why)) {
        window->setRecolourEnabled(false);
        window->setMessage("waiting for Tintora…");
      } else {
        window->setMessage(why);
      }
    });
  }
  QObject::connect(&run, &TintoraRun::finished, [&](const TintoraRun::Outcome& outcome) {
    const bool coloured = outcome.kind == TintoraRun::Outcome::Coloured;
    if (coloured && !window) picture.setColours(outcome.colours);
    if (window) {
      if (coloured) window->setColours(outcome.colours);
      window->setMessage(coloured ? QString() : outcome.message);
      window->setRecolourEnabled(true);
      say(outcome.message + "; " + window->countsText());
      return;
    }
    say(outcome.message);
    if (!coloured) {
      QCoreApplication::exit(1);
      return;
    }
    if (!picture.render(kMapPictureSize).save(options->png, "PNG")) {
      std::fprintf(stderr, "tintora-host map: cannot write %s\n", options->png.toLocal8Bit().constData());
      QCoreApplication::exit(1);
      return;
    }
    say("Map written to " + QFileInfo(options->png).absoluteFilePath());
    QCoreApplication::exit(0);
  });

  if (!run.start(error)) {
    std::fprintf(stderr, "tintora-host map: %s\n", error.toLocal8Bit().constData());
    if (!window) return 1;
    window->setMessage(error);
  } else if (window) {
    window->setRecolourEnabled(false);
    window->setMessage("waiting for Tintora…");
  }
  return app.exec();
}

}  // namespace tintora
