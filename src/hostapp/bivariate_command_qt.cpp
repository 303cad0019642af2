/*
 * Makes a map of two variables from the command line's options: it checks them into a request,
 * gets the second variable from the layer file or a values table, has the objects classed and
 * coloured, then writes the pictures and legends. The options are checked before any data is read,
 * and the Qt application starts only once the colouring has succeeded. The exit code is 2 when the
 * options make no request, 1 when reading, colouring or writing fails, and 0 otherwise.
 */
#include "hostapp/bivariate_command_qt.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "classes/class_methods.h"
#include "hostapp/bivariate_picture_qt.h"

namespace tintora {

const char* const kBivariateMapHelp =
    "Two variables (coloured by the map host itself, no Tintora started; --png, --svg or --legend):\n"
    "  --value2 FIELD        the second variable, a field or with --values a column: an n x n grid\n"
    "  --value-by-alpha FIELD  the second variable fades the first's colours towards white in n steps\n"
    "  --bivariate N         classes per variable, 3 or 4 (default 3)\n"
    "  --method M            the first variable's classes: quantile (default), jenks, equal, pretty, ...\n"
    "  --method2 M           the second's (default: the first's)\n"
    "  --palette NAME        the grid (default blue-pink); with --value-by-alpha a sequential\n"
    "                        ColorBrewer scheme (default YlOrRd)\n"
    "  --title T, --unit U, --unit2 U  the legend's title and the variables' units\n";

namespace {

// Flushed after each line, so a program reading through a pipe sees it at once.
void say(const QString& line) {
  std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

// A method the map host can run: one that reads nothing but the number of classes.
std::optional<ClassParameters> methodOf(const QString& name, int classes, QString& error) {
  const std::optional<ClassMethod> method = methodFromName(name.toStdString());
  if (!method) {
    error = "unknown method " + name;
    return std::nullopt;
  }
  // Only the class count can be passed on from here, so the first other input the method needs
  // refuses it, and the error names that input's option.
  for (const MethodInputInfo& input : methodInputs())
    if (input.needed && input.input != MethodInput::ClassCount && methodTakes(*method, input.input)) {
      error = "--method " + name + " needs " + input.option + ": class it with tintora-classify";
      return std::nullopt;
    }
  ClassParameters parameters;
  parameters.method = *method;
  parameters.classes = classes;
  return parameters;
}

// A name "Income" with the unit "EUR" reads "Income (EUR)"; without a unit the name stands alone.
QString titled(const QString& name, const QString& unit) { return unit.isEmpty() ? name : name + " (" + unit + ")"; }

}  // namespace

// The checks run in order and the first to fail sets the error. Nothing is read from disk, so
// names of fields and palettes pass through unchecked.
std::optional<BivariateMapRequest> bivariateRequest(const BivariateMapOptions& options, QString& error) {
  // The two sides are equal when both options are given or neither is, so exactly one must be
  // present.
  if (options.value2.isEmpty() == options.valueByAlpha.isEmpty()) {
    error = "give the second variable by --value2 or by --value-by-alpha";
    return std::nullopt;
  }
  if (options.png.isEmpty() && options.svg.isEmpty() && options.legends.isEmpty()) {
    error = "a map of two variables is written: give --png, --svg or --legend";
    return std::nullopt;
  }
  // toInt gives 0 for text that is no number, so "abc" is refused by the same test as 5.
  const int n = options.classes.isEmpty() ? 3 : options.classes.toInt();
  if (n != 3 && n != 4) {
    error = "--bivariate " + options.classes + ": give 3 or 4";
    return std::nullopt;
  }
  BivariateMapRequest request;
  const QString method = options.method.isEmpty() ? "quantile" : options.method;
  const auto x = methodOf(method, n, error);
  // The second method is tried only when the first was accepted, which keeps the first's error
  // from being overwritten and lets the one test of y cover both.
  const auto y = x ? methodOf(options.method2.isEmpty() ? method : options.method2, n, error) : std::nullopt;
  if (!y) return std::nullopt;
  request.x = *x;
  request.y = *y;
  request.valueByAlpha = !options.valueByAlpha.isEmpty();
  request.palette = options.palette.isEmpty() ? (request.valueByAlpha ? "YlOrRd" : "blue-pink") : options.palette.toStdString();
  request.xName = options.value.toStdString();
  request.yName = (request.valueByAlpha ? options.valueByAlpha : options.value2).toStdString();
  return request;
}

int runBivariateMap(MapLayer& layer, const BivariateMapOptions& options, char* program) {
  QString error;
  const std::optional<BivariateMapRequest> request = bivariateRequest(options, error);
  if (!request) return 2;
  std::vector<MapObject> second;
  try {
    const std::string field = request->yName;
    if (options.values.isEmpty()) {
      second = readLayer({options.layer.toStdString(), options.key.toStdString(), field}).objects;
    } else {
      // The joined layer starts with only the keys of the first, in the same order, so the join
      // fills in the second variable without touching the first's values.
      MapLayer joined;
      for (const MapObject& object : layer.objects) {
        joined.objects.emplace_back();
        joined.objects.back().key = object.key;
      }
      joinValues(joined, {options.values.toStdString(), options.join.toStdString(), field});
      second = std::move(joined.objects);
    }
  } catch (const LayerError& e) {
    std::fprintf(stderr, "tintora-host map: %s\n", e.what());
    return 1;
  }
  const BivariateMap map = colourBivariate(layer, second, *request);
  for (const std::string& note : map.notes) say(QString::fromStdString("note: " + note));
  if (!map.ok()) {
    std::fprintf(stderr, "tintora-host map: %s\n", map.error.c_str());
    return 1;
  }
  // Counted once and given to both the drawn legend and the CSV, so the two show the same number.
  int withoutValue = 0;
  for (const MapObject& object : layer.objects) withoutValue += object.hasValue() ? 0 : 1;
  // Drawn on the offscreen platform: nothing is shown.
  char platform[] = "-platform", offscreen[] = "offscreen";
  // QApplication keeps references to the count and the argument array, so both are named locals
  // declared before it and outlive it. The count of 3 leaves out the closing null.
  char* qtArgs[] = {program, platform, offscreen, nullptr};
  int qtArgc = 3;
  QApplication app(qtArgc, qtArgs);
  MapPicture picture(layer);
  picture.setColours(map.colours);
  const BivariateLegend legend =
      bivariateLegend(map, options.title.toStdString(), titled(options.value, options.unit).toStdString(),
                      titled(QString::fromStdString(request->yName), options.unit2).toStdString(), withoutValue,
                      localeNumberStyle());
  const std::string csv = bivariateLegendCsv(map, withoutValue);
  // Both pictures are listed even when not asked for; an empty path marks the missing one and the
  // loop passes over it.
  std::vector<std::pair<QString, std::optional<MapExport>>> files = {{options.png, MapExport::Png},
                                                                      {options.svg, MapExport::Svg}};
  for (const QString& path : options.legends) files.emplace_back(path, exportKindOf(path, true));
  for (const auto& [path, kind] : files) {
    if (path.isEmpty()) continue;
    // The first file that fails ends the run; those written before it stay on disk.
    if (!exportBivariate(picture, legend, csv, *kind, path, options.pictureSize, options.pixelScale, error)) {
      std::fprintf(stderr, "tintora-host map: %s\n", error.toLocal8Bit().constData());
      return 1;
    }
    say((kind == MapExport::Png || kind == MapExport::Svg ? "Map written to " : "Legend written to ") +
        QFileInfo(path).absoluteFilePath());
  }
  return 0;
}

}  // namespace tintora
