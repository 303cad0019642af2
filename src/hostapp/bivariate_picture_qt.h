#pragma once

#include <QSizeF>
#include <QString>
#include <QTransform>
#include <string>

#include "hostapp/map_bivariate.h"
#include "hostapp/map_export_qt.h"
#include "hostapp/map_picture_qt.h"

class QFontMetricsF;
class QPainter;

namespace tintora {

// The 2-D legend's size in the font of `metrics` (and its bold for the title): the title, the grid
// with the second variable's title above and bounds on its left, the first's below, and the swatch
// of objects without a value.
QSizeF bivariateLegendSize(const BivariateLegend& legend, const QFontMetricsF& metrics, const QFontMetricsF& bold);
// The legend drawn with its top left corner at the painter's origin, in the painter's font.
void paintBivariateLegend(QPainter& painter, const BivariateLegend& legend);
// The map and, at its right, the legend, filling `size`.
void paintBivariatePicture(QPainter& painter, const MapPicture& picture, const BivariateLegend& legend,
                           const QSizeF& size);

// Where that picture puts the map, for the painter's font.
QTransform bivariateMapTransform(QPainter& painter, const MapPicture& picture, const BivariateLegend& legend,
                                 const QSizeF& size);

// Writes the map (PNG, SVG at `size` logical pixels, `scale` device pixels each) or the legend alone
// (PNG, SVG, or `csv` as given); false with the reason in `error`.
bool exportBivariate(const MapPicture& picture, const BivariateLegend& legend, const std::string& csv, MapExport kind,
                     const QString& path, const QSize& size, double scale, QString& error);

}  // namespace tintora
