#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "hostapp/map_picture_qt.h"

namespace tintora {

// What the map can be written as.
enum class MapExport { Png, Svg, LegendPng, LegendSvg, LegendCsv };
// Writes the picture (`size` logical pixels at `scale` device pixels each; a PNG tagged 96 x `scale`
// dpi, an SVG sized in millimetres at 96 dpi) or its legend (`size`'s width). False with the reason
// in `error` when the file cannot be written.
bool exportMap(const MapPicture& picture, MapExport kind, const QString& path, const QSize& size, double scale,
               QString& error);
// Why a file could not be written at `path`, said before any work is done: its folder missing, not
// a folder, or refusing a new file (read-only, no permission), or the path itself a folder. Empty
// when a file can be written there.
QString outputProblem(const QString& path);
// Why a picture of `size` logical pixels at `scale` device pixels each cannot be made (more than
// this machine can hold), or empty.
QString pictureProblem(const QSize& size, double scale);
// The kind a file name asks for: .png and .svg the map, with `legendOnly` the legend; .csv always the
// legend's table. Empty when the extension is none of these.
std::optional<MapExport> exportKindOf(const QString& path, bool legendOnly);

}  // namespace tintora
