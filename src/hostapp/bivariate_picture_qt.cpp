/*
 * Measures, paints and exports the legend of a two-variable map, alone or beside the map. One
 * layout function derives the parts' rectangles from font metrics, and sizing, placing and
 * painting all go through it, so they agree only while the same font is used throughout. An export
 * paints through one shared function into a PNG image or an SVG generator, collects the result in
 * memory and writes it to the file at the end.
 */
#include "hostapp/bivariate_picture_qt.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <functional>

#include "util/bridge_qt.h"

namespace tintora {

namespace {

const QColor kText(0x30, 0x30, 0x30);
const QColor kNoData(0xdc, 0xdc, 0xdc);
const QColor kNoDataHatch(0xa8, 0xa8, 0xa8);
// Lengths in layout units, before any pixel scale is applied.
constexpr double kMargin = 12, kGap = 4, kTick = 3, kSwatch = 14;


QFont boldOf(QFont font) {
  font.setBold(true);
  return font;
}

// Where the legend's parts go, from its top left corner: the title, the second variable's title above
// the grid (it grows upwards) and its bounds on the left, the first's bounds and title below.
struct Layout {
  QRectF title, yTitle, grid, xTitle, noValue;
  double side = 0, yLabelWidth = 0;
  QSizeF size;
};

// Works from the top down, with y as the lower edge of what is placed so far. A part whose text is
// empty keeps its null rectangle and takes no height.
Layout layoutOf(const BivariateLegend& legend, const QFontMetricsF& metrics, const QFontMetricsF& bold) {
  Layout layout;
  const double line = metrics.height();
  for (const std::string& label : legend.yLabels)
    layout.yLabelWidth = std::max(layout.yLabelWidth, metrics.horizontalAdvance(qText(label)));
  // Cells wide enough for the first variable's bounds to stand apart under their edges.
  double xLabelWidth = 0;
  for (const std::string& label : legend.xLabels) xLabelWidth = std::max(xLabelWidth, metrics.horizontalAdvance(qText(label)));
  // With three classes, a widest bound of 50 and a line of 16, the side is the largest of 36, 58
  // and 18, so 58. Rounding up to a whole number keeps the cell edges on whole units.
  layout.side = std::ceil(std::max({std::max(legend.xCount, legend.yCount) <= 3 ? 36.0 : 30.0, xLabelWidth + 2 * kGap, line + 2}));
  double y = kMargin;
  if (!legend.title.empty()) {
    layout.title = QRectF(kMargin, y, bold.horizontalAdvance(qText(legend.title)), bold.height());
    y += bold.height() + kGap * 2;
  }
  // Leaves room for the widest bound, the gap and the tick: a bound 20.4 wide gives 12 + 20.4 + 4
  // + 3 = 39.4, rounded to 39.
  const double left = std::round(kMargin + layout.yLabelWidth + kGap + kTick);
  if (!legend.yTitle.empty()) {
    layout.yTitle = QRectF(kMargin, y, metrics.horizontalAdvance(qText(legend.yTitle)), line);
    y += line + kGap;
  }
  // Half a line above the grid keeps the top bound's label inside the legend.
  layout.grid = QRectF(left, std::round(y + line / 2), layout.side * legend.xCount, layout.side * legend.yCount);
  y = layout.grid.bottom() + kTick + line;
  if (!legend.xTitle.empty()) {
    const double width = metrics.horizontalAdvance(qText(legend.xTitle));
    // Centred under the grid but never left of the margin: a title 120 wide under a grid centred
    // at 60 would start at 0 and is moved to 12.
    layout.xTitle = QRectF(std::max(kMargin, layout.grid.center().x() - width / 2), y + kGap, width, line);
    y = layout.xTitle.bottom();
  }
  if (legend.withoutValue > 0) {
    layout.noValue = QRectF(kMargin, y + kGap * 2, kSwatch, kSwatch);
    y = layout.noValue.top() + std::max(kSwatch, line);
  }
  // The last bound is centred on the grid's right edge, so half its width sticks out beyond the
  // grid.
  const double lastLabel = legend.xLabels.empty() ? 0 : metrics.horizontalAdvance(qText(legend.xLabels.back())) / 2;
  double right = layout.grid.right() + lastLabel;
  // A part left out has a right edge of 0 and so cannot widen the legend.
  for (const QRectF& part : {layout.title, layout.yTitle, layout.xTitle}) right = std::max(right, part.right());
  layout.size = QSizeF(std::ceil(right + kMargin), std::ceil(y + kMargin));
  return layout;
}

// Measures for the painter's own device, since text widths depend on its resolution.
Layout layoutOf(const BivariateLegend& legend, QPainter& painter) {
  return layoutOf(legend, QFontMetricsF(painter.font(), painter.device()),
                  QFontMetricsF(boldOf(painter.font()), painter.device()));
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves an
// earlier file at the path as it was.
bool writeFile(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = "cannot write " + path + ": " + file.errorString();
    return false;
  }
  return true;
}

}  // namespace

QSizeF bivariateLegendSize(const BivariateLegend& legend, const QFontMetricsF& metrics, const QFontMetricsF& bold) {
  return layoutOf(legend, metrics, bold).size;
}

// Paints from the painter's origin, so the caller translates first, and in the painter's current
// font. Colours are stored row by row from the bottom: with three columns, column 2 of row 1 takes
// index 1 * 3 + 2 = 5. The painter's state is restored at the end.
void paintBivariateLegend(QPainter& painter, const BivariateLegend& legend) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const Layout layout = layoutOf(legend, painter);
  const double side = layout.side, line = metrics.height();
  const QRectF& grid = layout.grid;
  painter.save();
  painter.setPen(kText);
  if (!legend.title.empty()) {
    const QFont plain = painter.font();
    painter.setFont(boldOf(plain));
    painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, qText(legend.title));
    // Back to the plain font, in which the remaining labels were measured.
    painter.setFont(plain);
  }
  // The first variable grows to the right, the second upwards: the light corner at the bottom left.
  for (int j = 0; j < legend.yCount; ++j)
    for (int i = 0; i < legend.xCount; ++i)
      painter.fillRect(QRectF(grid.left() + i * side, grid.bottom() - (j + 1) * side, side, side),
                       hostColour(legend.colours[static_cast<std::size_t>(j) * legend.xCount + i]));
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Half a unit inwards, a line one unit wide fills whole pixels instead of straddling two: at
  // 39.5 it covers 39 to 40.
  painter.drawRect(grid.adjusted(0.5, 0.5, -0.5, -0.5));
  for (std::size_t k = 0; k < legend.xLabels.size(); ++k) {
    // Labels belong to the cell edges, not the cells: with the grid at 39 and a side of 58, label
    // 1 has its tick at 97.5.
    const double x = std::floor(grid.left() + k * side) + 0.5;
    painter.drawLine(QPointF(x, grid.bottom()), QPointF(x, grid.bottom() + kTick));
    const QString text = qText(legend.xLabels[k]);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QRectF(x - width / 2, grid.bottom() + kTick, width, line), Qt::AlignCenter, text);
  }
  for (std::size_t k = 0; k < legend.yLabels.size(); ++k) {
    // Counted upwards from the bottom edge, matching the rows of cells.
    const double y = std::floor(grid.bottom() - k * side) + 0.5;
    painter.drawLine(QPointF(grid.left() - kTick, y), QPointF(grid.left(), y));
    // The box is as wide as the widest bound and aligned right, so every label ends one gap short
    // of its tick.
    painter.drawText(QRectF(grid.left() - kTick - kGap - layout.yLabelWidth, y - line / 2, layout.yLabelWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, qText(legend.yLabels[k]));
  }
  if (!legend.xTitle.empty()) painter.drawText(layout.xTitle, Qt::AlignLeft | Qt::AlignVCenter, qText(legend.xTitle));
  if (!legend.yTitle.empty()) painter.drawText(layout.yTitle, Qt::AlignLeft | Qt::AlignVCenter, qText(legend.yTitle));
  if (legend.withoutValue > 0) {
    const QRectF& swatch = layout.noValue;
    painter.fillRect(swatch, kNoData);
    // The hatch pattern is transparent between its strokes, so the grey filled first shows
    // through.
    painter.fillRect(swatch, QBrush(kNoDataHatch, Qt::BDiagPattern));
    painter.drawRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString text = QString("no value (%1)").arg(legend.withoutValue);
    painter.drawText(QRectF(swatch.right() + kGap, swatch.center().y() - line / 2, metrics.horizontalAdvance(text), line),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  painter.restore();
}

QTransform bivariateMapTransform(QPainter& painter, const MapPicture& picture, const BivariateLegend& legend,
                                 const QSizeF& size) {
  const QSizeF legendSize = layoutOf(legend, painter).size;
  // The map gets the page less the margins and a strip at the right for the legend. On a page of
  // 800 by 600 with a legend 200 wide, it is fitted into the area from (12, 12) to (588, 588).
  return picture.fit(QRectF(QPointF(0, 0), size).adjusted(kMargin, kMargin, -kMargin - legendSize.width(), -kMargin));
}

void paintBivariatePicture(QPainter& painter, const MapPicture& picture, const BivariateLegend& legend,
                           const QSizeF& size) {
  const QSizeF legendSize = layoutOf(legend, painter).size;
  picture.paintMap(painter, bivariateMapTransform(painter, picture, legend, size));
  painter.save();
  // The legend sits at the right edge, one margin above the bottom: 250 high on a page of 600, it
  // starts at 338. One too tall for that starts at 0 and runs off the bottom rather than the top.
  // Whole offsets keep its half-unit lines sharp.
  painter.translate(std::round(size.width() - legendSize.width()),
                    std::round(std::max(0.0, size.height() - legendSize.height() - kMargin)));
  paintBivariateLegend(painter, legend);
  painter.restore();
}

bool exportBivariate(const MapPicture& picture, const BivariateLegend& legend, const std::string& csv, MapExport kind,
                     const QString& path, const QSize& size, double scale, QString& error) {
  // The CSV text is already complete, so it is written without any painting.
  if (kind == MapExport::LegendCsv) return writeFile(path, QByteArray::fromStdString(csv), error);
  const bool whole = kind == MapExport::Png || kind == MapExport::Svg;
  const bool svg = kind == MapExport::Svg || kind == MapExport::LegendSvg;
  // An SVG names the generic family, which every renderer knows (Qt's name for its default is no
  // family a browser has); fontconfig gives it the same face to measure.
  QFont font;
  if (svg) font.setFamily("sans-serif");
  // A whole picture has the size asked for; a legend alone is as large as its layout needs in the
  // font chosen above.
  const QSize pictureSize =
      whole ? size : bivariateLegendSize(legend, QFontMetricsF(font), QFontMetricsF(boldOf(font))).toSize();
  const std::function<void(QPainter&)> paint = [&](QPainter& painter) {
    // Must come before the painting, because the layout is measured from the painter's font.
    painter.setFont(font);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pictureSize)), Qt::white);
    if (whole)
      paintBivariatePicture(painter, picture, legend, QSizeF(pictureSize));
    else
      paintBivariateLegend(painter, legend);
  };
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!svg) {
    // A picture of 800 by 600 at scale 2 has 1600 by 1200 pixels, while the device pixel ratio
    // lets the painter go on working in 800 by 600.
    QImage image(pictureSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    {
      // The inner block ends the painter before the image is tagged and saved.
      QPainter painter(&image);
      paint(painter);
    }
    // Tagged with its resolution once drawn (the tag would scale the text), as the map of one
    // variable is, so a page takes it at its size.
    const int dotsPerMetre = int(std::lround(kLayoutDpi * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    if (!image.save(&buffer, "PNG")) {
      error = "cannot write " + path + ": the PNG could not be made";
      return false;
    }
  } else {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(kLayoutDpi);  // so its text measures as the PNG's does
    generator.setSize(pictureSize);
    generator.setViewBox(QRect(QPoint(0, 0), pictureSize));
    generator.setTitle(whole ? "Map" : "Legend");
    // Declared after the generator and so destroyed before it, which finishes the SVG in the
    // buffer before the buffer is closed.
    QPainter painter(&generator);
    paint(painter);
  }
  buffer.close();
  return writeFile(path, bytes, error);
}

}  // namespace tintora
