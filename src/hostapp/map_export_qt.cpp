/*
 * Writes a map picture or its legend as PNG, SVG or CSV, and words the reason when that cannot be
 * done. The kind comes from the file name, and the folder and the picture size can be tested
 * before any drawing. Each kind is written through a QSaveFile, which replaces the target only at
 * commit, so a failure before that leaves an existing file as it was.
 */
#include "hostapp/map_export_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>
#include <cmath>

#include "legend/legend.h"
#include "util/bridge_qt.h"
#include "util/numbers.h"

namespace tintora {

QString outputProblem(const QString& path) {
  // The folder comes from the absolute path, so a bare file name is tested against the current
  // directory. The tests run from the outermost cause inwards, so the message names the first
  // thing that is wrong.
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if (!folder.exists()) return "cannot write " + path + ": there is no folder " + folder.filePath();
  if (!folder.isDir()) return "cannot write " + path + ": " + folder.filePath() + " is not a folder";
  if (target.isDir()) return "cannot write " + path + ": it is a folder";
  // A trial file, as the save itself makes one beside the target: permission bits say nothing for
  // root, a read-only mount or a pseudo file system.
  QTemporaryFile trial(QDir(folder.filePath()).filePath(".tintora-XXXXXX"));
  // The trial file is deleted again when `trial` goes out of scope.
  if (!trial.open()) return "cannot write " + path + ": the folder " + folder.filePath() + " takes no new file (" + trial.errorString() + ")";
  return {};
}

QString pictureProblem(const QSize& size, double scale) {
  // Multiplying a QSize by a factor rounds each side to a whole pixel: 801x601 at 1.5 gives
  // 1202x902.
  const QSize pixels = size * scale;
  // Allocated and dropped untouched, so only its address space is asked for.
  if (!QImage(pixels, QImage::Format_RGB32).isNull()) return {};
  // The size is told at four bytes a pixel, as Format_RGB32 takes: 40000x30000 pixels read as 4.8
  // GB.
  return QString("a picture of %1x%2 at scale %3 is %4x%5 pixels (%6 GB), more than this machine can hold")
      .arg(size.width())
      .arg(size.height())
      .arg(qText(peopleNumber(scale)))
      .arg(pixels.width())
      .arg(pixels.height())
      .arg(qText(peopleNumber(4.0 * pixels.width() * pixels.height() / 1e9, 1)));
}

std::optional<MapExport> exportKindOf(const QString& path, bool legendOnly) {
  // Only the part after the last dot counts, in either case, so "map.v2.PNG" is a PNG.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "csv") return MapExport::LegendCsv;
  if (suffix == "png") return legendOnly ? MapExport::LegendPng : MapExport::Png;
  if (suffix == "svg") return legendOnly ? MapExport::LegendSvg : MapExport::Svg;
  return std::nullopt;
}

bool exportMap(const MapPicture& picture, MapExport kind, const QString& path, const QSize& size, double scale,
               QString& error) {
  auto cannot = [&](const QString& why) {
    error = "cannot write " + path + ": " + why;
    return false;
  };
  switch (kind) {
    case MapExport::Png:
    case MapExport::LegendPng: {
      const QImage image =
          kind == MapExport::Png ? picture.render(size, scale) : picture.renderLegend(size.width(), scale);
      if (image.isNull()) return cannot(pictureProblem(size, scale));
      // Tagged with its resolution, so a page takes it at the layout's size in inches.
      QImage tagged = image;
      // Qt takes the resolution in dots per metre, and an inch is 0.0254 m: 96 dpi at scale 2
      // gives 192 / 0.0254, rounded to 7559.
      const int dotsPerMetre = int(std::lround(kLayoutDpi * scale / 0.0254));
      tagged.setDotsPerMeterX(dotsPerMetre);
      tagged.setDotsPerMeterY(dotsPerMetre);
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return cannot(file.errorString());
      if (!tagged.save(&file, "PNG")) return cannot("the PNG could not be made");
      if (!file.commit()) return cannot(file.errorString());
      return true;
    }
    case MapExport::Svg:
    case MapExport::LegendSvg: {
      // The legend's height follows from its width and is rounded up, so a fraction of a pixel at
      // the bottom is not cut off.
      const QSize whole =
          kind == MapExport::Svg ? size : QSize(size.width(), int(std::ceil(picture.legendHeight(size.width()))));
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return cannot(file.errorString());
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      svg.setResolution(kLayoutDpi);  // so its text measures as the PNG's does
      svg.setSize(whole);
      svg.setViewBox(QRect(QPoint(0, 0), whole));
      svg.setTitle(kind == MapExport::Svg ? "Map" : "Legend");
      {
        // The painter has its own block because its destructor ends the painting, and the
        // generator completes the SVG only then. Committing while it lives would save an
        // unfinished file.
        QPainter painter(&svg);
        // The generic family, which every renderer knows; fontconfig gives it the same face to measure.
        QFont font = painter.font();
        font.setFamily("sans-serif");
        painter.setFont(font);
        // An SVG has no background of its own, so the white is painted first.
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(whole)), Qt::white);
        if (kind == MapExport::Svg)
          picture.paint(painter, QSizeF(whole));
        else
          picture.paintLegend(painter, QRectF(QPointF(0, 0), QSizeF(whole)));
      }
      if (!file.commit()) return cannot(file.errorString());
      return true;
    }
    case MapExport::LegendCsv: {
      const std::string text = legendCsv(picture.legend());
      QSaveFile file(path);
      // A write that takes fewer bytes than the text has, as on a full disk, fails like a refused
      // open.
      if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return cannot(file.errorString());
      if (!file.commit()) return cannot(file.errorString());
      return true;
    }
  }
  return cannot("unknown kind");
}

}  // namespace tintora
