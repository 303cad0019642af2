/*
 * Runs the map command from its arguments to its exit code. parse() turns the arguments into
 * Options and refuses what cannot work; runMapCommand() then probes the output files, reads the
 * LUT and the layer, and goes one of three ways: a map of two variables, a map coloured from a
 * saved LUT, or a Tintora run whose outcome arrives as a signal. With an output file asked for,
 * that outcome is written and ends the program; otherwise a window stays open and can start
 * further runs. The checks come first so that a bad request fails before any slow work.
 */
#include "hostapp/map_command_qt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/start_lut.h"
#include "hostapp/bivariate_command_qt.h"
#include "hostapp/map_exchange.h"
#include "hostapp/map_export_qt.h"
#include "hostapp/map_layer.h"
#include "hostapp/map_lut.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_projection.h"
#include "hostapp/map_window.h"
#include "hostapp/tintora_run_dbus.h"
#include "legend/class_labels.h"
#include "legend/legend_axis.h"
#include "util/bridge_qt.h"

namespace tintora {

namespace {

constexpr const char* kUsage =
    "usage: tintora-host map --layer FILE[:LAYER] --key FIELD\n"
    "                        [--values TABLE --join COLUMN --value COLUMN | --value FIELD]\n"
    "                        [--tintora PROGRAM] [--folder DIR] [--lut FILE] [--projection DEF]\n"
    "                        [--png OUT.png] [--svg OUT.svg] [--legend OUT.svg|OUT.png|OUT.csv]\n"
    "                        [--size WxH] [--scale N | --dpi N] [--title T] [--unit U]\n"
    "                        [--axis linear|log10|symlog:T|power:G]\n"
    "                        [--labels auto|range|exclusive|integer|data] [NAME...]\n"
    "       tintora-host map ... --value A (--value2 B | --value-by-alpha B) [--bivariate 3|4]\n"
    "                        [--method M] [--method2 M] [--palette NAME] [--unit2 U]\n";

constexpr const char* kHelp =
    "Reads a vector layer, writes its values as col.tmp and lut.tmp into Tintora's program folder,\n"
    "runs Tintora and draws the map in the colours it sends back.\n"
    "\n"
    "  --layer FILE[:LAYER]  the layer (anything GDAL/OGR reads), its first layer unless named\n"
    "  --key FIELD           the field that names an object\n"
    "  --value FIELD         the field holding the value, or with --values the table's column\n"
    "  --values TABLE        a CSV or TSV table of values, joined on --join COLUMN to the key\n"
    "  --tintora PROGRAM     the Tintora to run (default: tintora beside tintora-host)\n"
    "  --folder DIR          copy Tintora into DIR and run it there\n"
    "  --lut FILE            colour the map by a saved LUT, as OK would, without Tintora (for\n"
    "                        --png, --svg and --legend)\n"
    "  --projection DEF      any PROJ or EPSG definition (EPSG:3035, +proj=robin); default: Equal Earth\n"
    "                        for the world, Albers with insets for the United States, else Lambert\n"
    "                        azimuthal equal-area centred on the layer\n"
    "  --png OUT.png         write the map with its legend after Tintora's colours came, and end\n"
    "  --svg OUT.svg         the same as a vector drawing\n"
    "  --legend OUT          the legend alone: .svg, .png, or .csv (bounds, colour, count, share);\n"
    "                        more than one are all written\n"
    "  --size WxH            the picture's size in pixels at 96 dpi (default 960x640), trimmed to the\n"
    "                        map's shape\n"
    "  --scale N             device pixels per pixel in PNGs (2 or 3 for print; default 1)\n"
    "  --dpi N               the PNG's resolution: N/96 device pixels per pixel, tagged N dpi\n"
    "  --title T, --unit U   the legend's heading: its title and the values' unit\n"
    "  --axis AXIS           the legend bar's axis; by default the one along which the colours\n"
    "                        received change most evenly (log10 for a ramp made on a log scale)\n"
    "  --labels FORM         the classes' labels: by default round bounds on the side a value on\n"
    "                        them belongs to, integer ranges for whole numbers, sigma for\n"
    "                        standard-deviation classes; or always a – b, the inequalities, integer\n"
    "                        ranges, or each class's own values\n"
    "  NAME...               the companion applications served on the bus (default HUEPAINT.MBX)\n"
    "\n"
    "The output folders and the picture's size are checked before Tintora starts.\n"
    "Exit status: 0 with the files written (or the window closed), 1 without (also for an output\n"
    "folder that is missing or takes no file), 2 for a bad command line (also for a picture too large\n"
    "to make).\n";

// The QString fields hold the arguments as typed, and empty means not given, which the checks rely
// on. axis, labels, pictureSize and pixelScale are the parsed forms that parse() fills in.
struct Options {
  QString layer, key, values, join, value, tintora, folder, lut, png, svg, projection, size, scale, dpi, title, unit,
      axisText, labelsText;
  QString value2, valueByAlpha, bivariate, method, method2, palette, unit2;
  QStringList legends;
  std::optional<LegendAxis> axis;
  LabelForm labels = LabelForm::Auto;
  QStringList names;
  QSize pictureSize = kMapPictureSize;
  double pixelScale = 1;
  bool help = false;
  bool headless() const { return !png.isEmpty() || !svg.isEmpty() || !legends.isEmpty(); }
};

constexpr double kMostScale = 8;
constexpr int kFewestDpi = 72, kMostDpi = 1200;
constexpr int kLargestSide = 20000;

// Flushed after each line so that a program reading through a pipe sees "ready" and the commands
// at once.
void say(const QString& line) {
  std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

int refuse(const QString& why) {
  std::fprintf(stderr, "tintora-host map: %s\n%s", why.toLocal8Bit().constData(), kUsage);
  return 2;
}

// Filled by position, so the order here has to match BivariateMapOptions; many of the values are
// QStrings, and two swapped ones would still compile.
BivariateMapOptions bivariateOptions(const Options& o) {
  return {o.layer, o.key,    o.values, o.join,  o.value, o.value2, o.valueByAlpha, o.bivariate, o.method, o.method2,
          o.palette, o.title, o.unit, o.unit2, o.png, o.svg, o.legends, o.pictureSize, o.pixelScale};
}

// A map coloured by a saved LUT starts no Tintora and opens no window: what only a run uses means
// nothing with it, and nothing would show its colours but the files.
QString lutProblem(const Options& options) {
  // The first conflict found is the one reported; an empty result means there is none.
  if (!options.tintora.isEmpty()) return "--lut colours the map without Tintora: --tintora has nothing to run";
  if (!options.folder.isEmpty()) return "--lut colours the map without Tintora: --folder gets no exchange files";
  if (!options.names.isEmpty())
    return "--lut colours the map without Tintora: no application is served on the bus (" + options.names.join(' ') + ")";
  if (bivariateOptions(options).asked()) return "--lut colours one variable: a map of two makes its own colours";
  if (!options.headless()) return "--lut writes the map's files: give --png, --svg or --legend";
  return {};
}

// Options with a value; anything else is an application name.
std::optional<Options> parse(const QStringList& args, QString& error) {
  Options options;
  // Pairs each flag with the member that receives its text, so a new option with a value is added
  // as a row here and a field in Options. A flag given twice keeps its last value.
  const std::pair<const char*, QString Options::*> named[] = {
      {"--layer", &Options::layer},   {"--key", &Options::key},     {"--values", &Options::values},
      {"--join", &Options::join},     {"--value", &Options::value}, {"--tintora", &Options::tintora},
      {"--folder", &Options::folder}, {"--lut", &Options::lut}, {"--png", &Options::png},     {"--svg", &Options::svg},
      {"--projection", &Options::projection}, {"--size", &Options::size}, {"--scale", &Options::scale},
      {"--dpi", &Options::dpi}, {"--title", &Options::title}, {"--unit", &Options::unit},
      {"--axis", &Options::axisText}, {"--labels", &Options::labelsText},
      {"--value2", &Options::value2}, {"--value-by-alpha", &Options::valueByAlpha}, {"--bivariate", &Options::bivariate},
      {"--method", &Options::method}, {"--method2", &Options::method2}, {"--palette", &Options::palette},
      {"--unit2", &Options::unit2},
  };
  for (int i = 0; i < args.size(); ++i) {
    // Help ends parsing at once, so it works without --layer and --key, but an error in an earlier
    // argument is still reported first.
    if (args[i] == "--help" || args[i] == "-h") {
      options.help = true;
      return options;
    }
    // Kept out of the table because it may be repeated: each one adds to the list, where a flag of
    // the table overwrites.
    if (args[i] == "--legend") {
      if (i + 1 >= args.size()) {
        error = "--legend needs a value";
        return std::nullopt;
      }
      options.legends << args[++i];
      continue;
    }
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
  // From here on the first error wins: each later check runs only while `error` is empty, so one
  // message is shown and later checks can count on the values before them.
  if (options.layer.isEmpty() || options.key.isEmpty())
    error = "--layer and --key are needed";
  else if (options.value.isEmpty())
    error = "--value is needed (a field of the layer, or with --values a column)";
  else if (options.values.isEmpty() != options.join.isEmpty())
    error = "--values and --join go together";
  else if (!options.scale.isEmpty() && !options.dpi.isEmpty())
    error = "--scale and --dpi say the same: give one";
  else if (!options.lut.isEmpty())
    error = lutProblem(options);
  for (const QString& legend : options.legends)
    if (error.isEmpty() && !exportKindOf(legend, true))
      error = "--legend " + legend + ": the name should end in .svg, .png or .csv";
  if (error.isEmpty() && !options.size.isEmpty()) {
    const QStringList sides = options.size.split('x');
    bool wide = false, high = false;
    // The flags stay false unless there are exactly two sides and each is a whole number:
    // "960x640" passes, while "960" and "960x640x2" are refused.
    if (sides.size() == 2) options.pictureSize = QSize(sides[0].toInt(&wide), sides[1].toInt(&high));
    if (!wide || !high || options.pictureSize.width() < 100 || options.pictureSize.height() < 100 ||
        options.pictureSize.width() > kLargestSide || options.pictureSize.height() > kLargestSide)
      error = "--size " + options.size + ": give WIDTHxHEIGHT in pixels, each from 100 to " +
              QString::number(kLargestSide);
  }
  if (error.isEmpty() && !options.scale.isEmpty()) {
    bool number = false;
    options.pixelScale = options.scale.toDouble(&number);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!number || !(options.pixelScale >= 1 && options.pixelScale <= kMostScale))
      error = "--scale " + options.scale + ": give a number from 1 to " + QString::number(kMostScale);
  }
  if (error.isEmpty() && !options.dpi.isEmpty()) {
    bool number = false;
    const int dpi = options.dpi.toInt(&number);
    if (!number || dpi < kFewestDpi || dpi > kMostDpi)
      error = "--dpi " + options.dpi + ": give a whole number from " + QString::number(kFewestDpi) + " to " +
              QString::number(kMostDpi);
    // --dpi ends up in the same pixelScale that --scale sets, so the export code knows one
    // measure: by the help's N/96, --dpi 192 gives 2 and --dpi 72 gives 0.75.
    options.pixelScale = dpi / double(kLayoutDpi);
  }
  // What cannot be made is said now, not after the user has designed a LUT and pressed OK; a legend's
  // height is known only then, so its strip is checked at a few rows' height.
  constexpr int kLegendRowsHeight = 100;
  // Depends on both the size and the scale, so it has to follow their checks.
  if (error.isEmpty() && !options.png.isEmpty()) error = pictureProblem(options.pictureSize, options.pixelScale);
  // Only PNG legends are checked, at the picture's width; a CSV has no pixels and an SVG is a
  // vector drawing.
  for (const QString& legend : options.legends)
    if (error.isEmpty() && exportKindOf(legend, true) == MapExport::LegendPng)
      error = pictureProblem(QSize(options.pictureSize.width(), kLegendRowsHeight), options.pixelScale);
  if (error.isEmpty() && !options.axisText.isEmpty()) {
    options.axis = legendAxisFromText(options.axisText.toStdString());
    if (!options.axis) error = "--axis " + options.axisText + ": give linear, log10, symlog:T or power:G (T, G above 0)";
  }
  if (error.isEmpty() && !options.labelsText.isEmpty()) {
    const std::optional<LabelForm> form = labelFormFromText(options.labelsText.toStdString());
    if (form) options.labels = *form;
    else error = "--labels " + options.labelsText + ": give auto, range, exclusive, integer or data";
  }
  // Called for its error alone; the request it returns is dropped here.
  if (error.isEmpty() && bivariateOptions(options).asked()) bivariateRequest(bivariateOptions(options), error);
  if (!error.isEmpty()) return std::nullopt;
  // The default name is filled in after the checks, because lutProblem() takes any name in the
  // list as one the user gave.
  if (options.names.isEmpty()) options.names << "HUEPAINT.MBX";
  return options;
}

// Reads, joins and projects in that order, then reports what it got. After a LayerError it returns
// nullopt with the reason already on stderr, so the caller prints nothing more.
std::optional<MapLayer> load(const Options& options) {
  QElapsedTimer timer;
  timer.start();
  try {
    std::optional<ValueTable> table;
    // Read before the layer, so that a bad table is reported without waiting for the layer.
    if (!options.values.isEmpty())
      table = readTable({options.values.toStdString(), options.join.toStdString(), options.value.toStdString()});
    // With --values, --value names a column of the table; the layer is then read with an empty
    // value field and gets its values from the join below.
    MapLayer layer = readLayer({options.layer.toStdString(), options.key.toStdString(),
                                options.values.isEmpty() ? options.value.toStdString() : std::string()});
    if (table) joinValues(layer, *table);
    projectLayer(layer, options.projection.toStdString());
    say(QString("%1: %2 (%3 ms)")
            .arg(options.layer, QString::fromStdString(countsText(layer, nullptr)))
            .arg(timer.elapsed()));
    say("Projection: " + QString::fromStdString(layer.projection));
    return layer;
  } catch (const LayerError& e) {
    std::fprintf(stderr, "tintora-host map: %s\n", e.what());
    return std::nullopt;
  }
}

// Writes the map and legend files asked for; the exit code.
int writeFiles(const MapPicture& picture, const Options& options) {
  // Paths not given stay in the list as empty strings and are skipped below. A legend's kind has a
  // value here because parse() refused the names without one, and *kind relies on that.
  std::vector<std::pair<QString, std::optional<MapExport>>> files = {{options.png, MapExport::Png},
                                                                      {options.svg, MapExport::Svg}};
  for (const QString& legend : options.legends) files.emplace_back(legend, exportKindOf(legend, true));
  for (const auto& [path, kind] : files) {
    if (path.isEmpty()) continue;
    QString why;
    const bool map = kind == MapExport::Png || kind == MapExport::Svg;
    // Only the map is trimmed to its own shape; a legend gets the size as asked for.
    const QSize size = map ? picture.fittedSize(options.pictureSize) : options.pictureSize;
    if (!exportMap(picture, *kind, path, size, options.pixelScale, why)) {
      std::fprintf(stderr, "tintora-host map: %s\n", why.toLocal8Bit().constData());
      return 1;
    }
    say((map ? "Map written to " : "Legend written to ") + QFileInfo(path).absoluteFilePath());
  }
  return 0;
}

}  // namespace

int runMapCommand(int argc, char** argv) {
  QStringList args;
  // Starts at 2, after the program's name and the word "map".
  for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QString error;
  const std::optional<Options> options = parse(args, error);
  if (!options) return refuse(error);
  if (options->help) {
    std::printf("%s\n%s\n%s", kUsage, kHelp, kBivariateMapHelp);
    return 0;
  }
  // Every output is known to be writable before anything is read or Tintora started.
  QStringList outputs = options->legends;
  outputs << options->png << options->svg;
  for (const QString& path : outputs) {
    if (path.isEmpty()) continue;
    if (const QString why = outputProblem(path); !why.isEmpty()) {
      std::fprintf(stderr, "tintora-host map: %s\n", why.toLocal8Bit().constData());
      return 1;
    }
  }
  // The LUT, then the layer: what is wrong with them is said even where no window could open.
  std::optional<MapLayer> layer;
  std::vector<int32_t> lutColours;
  try {
    std::optional<MapLut> lut;
    // Read before the layer but applied after it: a bad LUT fails without reading the layer, while
    // the colours can only be worked out for loaded objects.
    if (!options->lut.isEmpty()) lut = readMapLut(options->lut.toStdString());
    layer = load(*options);
    if (!layer) return 1;
    if (lut) lutColours = coloursFromLut(*layer, *lut);
  } catch (const LayerError& e) {
    std::fprintf(stderr, "tintora-host map: %s\n", e.what());
    return 1;
  }
  if (bivariateOptions(*options).asked()) return runBivariateMap(*layer, bivariateOptions(*options), argv[0]);
  // The picture needs no screen: a headless run draws on the offscreen platform, chosen on our own
  // command line so that Tintora, which inherits the environment, still opens on the user's display.
  std::vector<char*> qtArgs{argv[0]};
  char platform[] = "-platform", offscreen[] = "offscreen";
  if (options->headless()) qtArgs.insert(qtArgs.end(), {platform, offscreen});
  // Counted before the null pointer is added, because argv ends with one that argc leaves out: 1
  // with a window, 3 for a headless run. QApplication refers to both for its whole life, so they
  // must outlive it.
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());
  MapPicture picture(*layer);
  if (options->axis) {
    // A forced axis must fit the values it is drawn over.
    double low = INFINITY, high = -INFINITY;
    for (const MapObject& object : layer->objects)
      if (object.hasValue()) low = std::min(low, object.value), high = std::max(high, object.value);
    std::string why;
    // Without values low stays INFINITY and high -INFINITY, and with a single value they are
    // equal; in both cases low < high is false and the axis goes unchecked.
    if (low < high && !axisFits(*options->axis, low, high, why)) {
      std::fprintf(stderr, "tintora-host map: %s\n", why.c_str());
      return 1;
    }
  }
  picture.setLegendOptions(
      {{}, options->axis, options->title.toStdString(), options->unit.toStdString(), options->labels, {}});
  // The colours are already known here, so the files are written without an event loop. parse()
  // has made sure that at least one output is asked for.
  if (!options->lut.isEmpty()) {
    picture.setColours(lutColours);
    say("Coloured by " + options->lut + ": " + QString::fromStdString(countsText(*layer, &lutColours)));
    return writeFiles(picture, *options);
  }

  const QString program =
      options->tintora.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("tintora") : options->tintora;
  TintoraRun run({program, options->folder, options->names}, *layer);
  // Served before the first start, so that Tintora finds the bus side in place.
  if (!run.serve(error)) {
    std::fprintf(stderr, "tintora-host map: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  QObject::connect(&run, &TintoraRun::commandReceived, &say);
  say("Program folder: " + run.programFolder());
  say("ready");

  // Stays null in a headless run, and the handlers below test it to choose between window and
  // files. They capture by reference, so these locals have to live until app.exec() returns.
  std::unique_ptr<MapWindow> window;
  if (!options->headless()) {
    window = std::make_unique<MapWindow>(picture);
    window->showWithinScreen();
    QObject::connect(window.get(), &MapWindow::recolourRequested, [&] {
      QString why;
      offerLastUsedLut(stdText(run.programFolder()));  // the run starts from the design the map shows
      if (run.start(why)) {
        // Disabled while a run is on, so that the window cannot ask for a second; the finished
        // handler enables it again.
        window->setRecolourEnabled(false);
        window->setMessage("waiting for Tintora…");
      } else {
        window->setMessage(why);
      }
    });
  }
  // Connected before the first start so that no outcome is missed. With a window the colours or
  // the message go there and the program stays open for another run; without one the outcome
  // decides the exit status.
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
      // exit() only tells the event loop to stop and then returns, so without the return below the
      // files would be written from an uncoloured picture.
      QCoreApplication::exit(1);
      return;
    }
    QCoreApplication::exit(writeFiles(picture, *options));
  });

  // If the first start fails, a headless run ends with 1, while the window stays open with the
  // reason, and recolouring is not disabled, so the user can try again.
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
