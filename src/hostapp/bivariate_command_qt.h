#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "hostapp/map_bivariate.h"
#include "hostapp/map_layer.h"

namespace tintora {

// What tintora-host map takes for a map of two variables, as given on its command line.
struct BivariateMapOptions {
  QString layer, key, values, join, value;  // as for one variable
  QString value2, valueByAlpha;              // the second variable: a grid, or fading the first's colours
  QString classes, method, method2, palette, title, unit, unit2;
  QString png, svg;
  QStringList legends;
  QSize pictureSize;
  double pixelScale = 1;
  // Any option of two variables makes the run one (and without the second variable, a usage error).
  bool asked() const {
    return !value2.isEmpty() || !valueByAlpha.isEmpty() || !classes.isEmpty() || !method.isEmpty() ||
           !method2.isEmpty() || !palette.isEmpty() || !unit2.isEmpty();
  }
};

// The options' lines of the map command's help.
extern const char* const kBivariateMapHelp;

// The classing and colouring the options ask for, or nullopt with the usage error in `error`.
std::optional<BivariateMapRequest> bivariateRequest(const BivariateMapOptions& options, QString& error);

// Reads the second variable for the layer already read, classes and colours the objects without
// Tintora and writes the map and legend files; the exit code. `program` is argv[0].
int runBivariateMap(MapLayer& layer, const BivariateMapOptions& options, char* program);

}  // namespace tintora
