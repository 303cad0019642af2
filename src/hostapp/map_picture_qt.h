#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "hostapp/map_layer.h"
#include "hostapp/map_legend.h"

class QFontMetricsF;
class QPainter;

namespace tintora {

// Where the legend's parts go in a strip of a given width: swatches with their labels flowing in
// rows that wrap, or the bar with its ticks; then "no value". Nothing overlaps and nothing passes the
// strip's width (but a label wider than the whole strip).
struct LegendLayout {
  struct Item {
    enum Kind { Swatch, NoValue, Message, Bar } kind = Swatch;
    QRectF swatch;  // the colour's square, or the bar
    QRectF label;   // where the text goes
    QString text;
    int entry = -1;  // the legend entry of a swatch
    QRectF bounds() const { return swatch.isNull() ? label : swatch.united(label); }
  };
  struct Tick {
    double x = 0;  // where the tick mark goes
    QRectF label;
    QString text;  // empty where the label would touch the one before
  };
  std::vector<Item> items;
  std::vector<Tick> ticks;
  double height = 0;  // of the whole strip
};

// The drawing of a projected layer: one path per object, the colours received for them and the
// legend built from those colours. Shared by the map window and the picture and legend files, so all
// draw the same. The layer must outlive the picture.
class MapPicture {
 public:
  explicit MapPicture(const MapLayer& layer);

  // Colours per object (readColours); the legend follows them.
  void setColours(std::vector<int32_t> colours);
  // The legend's title, unit and axis (the numbers are always the locale's); an axis that does not
  // fit the values gives way to the one found.
  void setLegendOptions(const LegendOptions& options);
  const std::vector<int32_t>& colours() const { return colours_; }
  const Legend& legend() const { return legend_; }
  const MapLayer& layer() const { return layer_; }
  int withoutValue() const { return withoutValue_; }

  // The map's bounds in map units with y down, as the paths are.
  QRectF bounds() const { return bounds_; }
  // Maps the bounds into `target`, centred, keeping the aspect ratio.
  QTransform fit(const QRectF& target) const;

  // The map drawn with `mapToDevice`; thin outlines at any scale; no value hatched in plain shapes.
  void paintMap(QPainter& painter, const QTransform& mapToDevice) const;
  // The legend laid out for a strip `width` wide, in the font of `metrics`.
  LegendLayout layoutLegend(const QFontMetricsF& metrics, double width) const;
  // The legend in the strip `area`, as layoutLegend lays it out for the painter's font.
  void paintLegend(QPainter& painter, const QRectF& area) const;
  // The same with a layout already made for the painter's font and the strip's width.
  void paintLegend(QPainter& painter, const QRectF& area, const LegendLayout& layout) const;
  // How tall the legend is in a strip `width` wide, in the application's font.
  double legendHeight(double width) const;

  // The object under a point in map units, or -1; lines and points are hit within `reach` map units.
  int objectAt(const QPointF& mapPoint, double reach = 0) const;
  // Key, value and colour of an object, for its tooltip.
  QString describe(int object) const;

  // The size of a picture at most `box`, one side trimmed to the map's shape so that no band wider
  // than the margin is left empty beside it.
  QSize fittedSize(const QSize& box) const;
  // The whole picture (map above, legend below) as an image of `size` logical pixels.
  QImage render(const QSize& size, qreal devicePixelRatio = 1) const;
  // The whole picture painted into `size` logical pixels of any device (an image, an SVG).
  void paint(QPainter& painter, const QSizeF& size) const;
  // Where render puts the map in such an image.
  QTransform renderTransform(const QSize& size) const;
  // The legend alone, `width` wide and as tall as it needs.
  QImage renderLegend(int width, qreal devicePixelRatio = 1) const;

 private:
  void makeLegend();

  const MapLayer& layer_;
  std::vector<QPainterPath> paths_;
  std::vector<QRectF> pathBounds_;
  std::vector<int32_t> colours_;
  Legend legend_;
  LegendOptions legendOptions_;
  QRectF bounds_;
  int withoutValue_ = 0;
  int points_ = 0;  // of point objects, for the size of their circles
};

// The layout's resolution: a logical pixel of a picture is 1/96 inch, as on a screen at 100 %.
inline constexpr int kLayoutDpi = 96;

// The size of the pictures that tintora-host map --png writes unless told (before fittedSize), and
// the least a picture is.
inline constexpr QSize kMapPictureSize(960, 640);
inline constexpr QSize kLeastPictureSize(100, 100);

// A host colour (red * 65536 + green * 256 + blue) as a Qt colour.
QColor hostColour(int32_t colour);

// Numbers as the user's locale writes them (its decimal point and thousands separator).
NumberStyle localeNumberStyle();

}  // namespace tintora
