#include "hostapp/map_picture_qt.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "hostapp/map_exchange.h"
#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

const QColor kWaiting(0xf4, 0xf4, 0xf4);  // has a value, no colour received yet
const QColor kNoData(0xdc, 0xdc, 0xdc);
const QColor kNoDataHatch(0xa8, 0xa8, 0xa8);
const QColor kOutline(40, 40, 40, 110);
const QColor kText(0x30, 0x30, 0x30);
constexpr double kMargin = 12;
constexpr double kGap = 4;          // between a swatch and its label
constexpr double kRowGap = 6;       // between rows of the legend
constexpr double kBarWidth = 320;   // at most; less in a narrow strip
constexpr double kBarHeight = 14;
constexpr double kTickLength = 3;
constexpr double kSwatch = 14;

// A swatch's text: the row's label and its objects.
std::string counted(const LegendRow& row, const NumberStyle& style) {
  return row.label + " (" + peopleNumber(double(row.count), 0, style) + ")";
}

}  // namespace

QColor hostColour(int32_t colour) {
  return qColorOf(fromHostColor(colour));
}

NumberStyle localeNumberStyle() {
  const QLocale locale;
  NumberStyle style;
  style.decimalPoint = locale.decimalPoint().toStdString();
  if (!(locale.numberOptions() & QLocale::OmitGroupSeparator)) style.group = locale.groupSeparator().toStdString();
  return style;
}

MapPicture::MapPicture(const MapLayer& layer) : layer_(layer), colours_(layer.objects.size(), kNoColour) {
  paths_.reserve(layer.objects.size());
  bool anyShape = false;
  for (const MapObject& object : layer.objects) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const MapRing& ring : object.rings) {
      path.moveTo(ring.front().x, -ring.front().y);
      for (std::size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i].x, -ring[i].y);
      if (object.shape == MapObject::Shape::Area) path.closeSubpath();
    }
    if (object.shape == MapObject::Shape::Point) points_ += int(object.rings.size());
    pathBounds_.push_back(path.controlPointRect());
    // By hand: QRectF::united drops a lone point's box, which has no size.
    if (object.hasShape()) {
      const QRectF& box = pathBounds_.back();
      if (!anyShape) bounds_ = box;
      bounds_.setCoords(std::min(bounds_.left(), box.left()), std::min(bounds_.top(), box.top()),
                        std::max(bounds_.right(), box.right()), std::max(bounds_.bottom(), box.bottom()));
      anyShape = true;
    }
    if (!object.hasValue()) ++withoutValue_;
    paths_.push_back(std::move(path));
  }
  // Points in a row, or one point, still get a map around them.
  if (anyShape && (bounds_.width() <= 0 || bounds_.height() <= 0)) {
    const double side = std::max({bounds_.width(), bounds_.height(), 1.0});
    bounds_ = QRectF(bounds_.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  }
  makeLegend();
}

void MapPicture::setLegendOptions(const LegendOptions& options) {
  legendOptions_ = options;
  makeLegend();
}

void MapPicture::makeLegend() {
  LegendOptions options = legendOptions_;
  options.style = localeNumberStyle();
  try {
    legend_ = mapLegend(layer_, colours_, options);
  } catch (const DescribedError&) {
    // An axis that does not fit these values (the command line checks it first): the one found.
    options.axis.reset();
    legend_ = mapLegend(layer_, colours_, options);
  }
}

void MapPicture::setColours(std::vector<int32_t> colours) {
  colours.resize(layer_.objects.size(), kNoColour);
  colours_ = std::move(colours);
  makeLegend();
}

QTransform MapPicture::fit(const QRectF& target) const {
  if (bounds_.isEmpty() || target.isEmpty()) return {};
  const double scale = std::min(target.width() / bounds_.width(), target.height() / bounds_.height());
  const QPointF shift = target.center() - bounds_.center() * scale;
  return QTransform(scale, 0, 0, scale, shift.x(), shift.y());
}

// Diagonal stripes over `area` (device units), as plain shapes: every renderer draws them alike.
static QPainterPath hatchStripes(const QRectF& area) {
  constexpr double kSpacing = 6, kStripe = 1.2;
  QPainterPath stripes;
  const double reach = area.width() + area.height();
  for (double d = std::floor(area.left() + area.top()) - kSpacing; d < area.left() + area.top() + reach; d += kSpacing) {
    // The band between the lines x + y = d and x + y = d + kStripe, rising to the right.
    QPolygonF band;
    band << QPointF(d - area.top() + 1, area.top() - 1) << QPointF(d - area.top() + 1 + kStripe, area.top() - 1)
         << QPointF(d + kStripe - area.bottom() - 1, area.bottom() + 1) << QPointF(d - area.bottom() - 1, area.bottom() + 1);
    stripes.addPolygon(band);
    stripes.closeSubpath();
  }
  return stripes;
}

static void paintHatched(QPainter& painter, const QPainterPath& shape) {
  painter.fillPath(shape, kNoData);
  painter.fillPath(shape.intersected(hatchStripes(shape.boundingRect())), kNoDataHatch);
}

void MapPicture::paintMap(QPainter& painter, const QTransform& mapToDevice) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF window(painter.window());
  const QRectF visible = mapToDevice.inverted().mapRect(window);
  // Paths are brought to the painter's units here and drawn with a pen in those units: an outline
  // that would need a non-scaling stroke under a map-to-page matrix is lost in some SVG renderers.
  const double pixel = 1 / std::max(1.0, painter.device()->devicePixelRatioF());
  const QPen outline(kOutline, pixel);
  // Points as circles that keep apart on the page, and lines as strokes, in the object's colour.
  const double radius =
      points_ > 0 ? std::clamp(std::sqrt(window.width() * window.height() / points_) / 6, 2.0, 6.0) : 0;
  const QColor waitingStroke(0xb0, 0xb0, 0xb0);
  // A circle or a stroke reaches past its object's box by this much, in map units.
  const double pad = (radius + 2) * std::sqrt(std::abs(mapToDevice.inverted().determinant()));
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const MapObject& object = layer_.objects[i];
    if (!object.hasShape() || !visible.intersects(pathBounds_[i].adjusted(-pad, -pad, pad, pad))) continue;
    const bool valued = object.hasValue();
    const QColor colour = !valued ? kNoData : colours_[i] == kNoColour ? kWaiting : hostColour(colours_[i]);
    switch (object.shape) {
      case MapObject::Shape::Area: {
        const QPainterPath shape = mapToDevice.map(paths_[i]);
        if (valued)
          painter.fillPath(shape, colour);
        else
          paintHatched(painter, shape);
        painter.strokePath(shape, outline);
        break;
      }
      case MapObject::Shape::Line: {
        const QColor stroke = !valued ? kNoDataHatch : colours_[i] == kNoColour ? waitingStroke : colour;
        painter.strokePath(mapToDevice.map(paths_[i]), QPen(stroke, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        break;
      }
      case MapObject::Shape::Point:
        painter.setPen(outline);
        painter.setBrush(!valued ? kNoDataHatch : colours_[i] == kNoColour ? waitingStroke : colour);
        for (const MapRing& ring : object.rings)
          painter.drawEllipse(mapToDevice.map(QPointF(ring.front().x, -ring.front().y)), radius, radius);
        break;
    }
  }
  painter.restore();
}

LegendLayout MapPicture::layoutLegend(const QFontMetricsF& metrics, double width) const {
  LegendLayout layout;
  const NumberStyle style = localeNumberStyle();
  const double lineHeight = std::max(kSwatch, metrics.height());
  const double right = width - kMargin;
  double x = kMargin, y = kMargin / 2, rowHeight = lineHeight;
  // An item of `itemWidth` at the pen, or at the start of the next row when it does not fit.
  auto place = [&](double itemWidth) {
    if (x > kMargin && x + itemWidth > right) {
      x = kMargin;
      y += rowHeight + kRowGap;
      rowHeight = lineHeight;
    }
    // Whole pixels, so the outlines are as crisp in an SVG as in a PNG.
    const QPointF at(std::round(x), std::round(y));
    x += itemWidth + kMargin;
    return at;
  };
  auto addLabelled = [&](LegendLayout::Item::Kind kind, const QString& text, int entry) {
    const double textWidth = metrics.horizontalAdvance(text);
    const QPointF at = place(kSwatch + kGap + textWidth);
    LegendLayout::Item item;
    item.kind = kind;
    item.swatch = QRectF(at.x(), at.y() + std::round((lineHeight - kSwatch) / 2), kSwatch, kSwatch);
    item.label = QRectF(at.x() + kSwatch + kGap, at.y() + (lineHeight - metrics.height()) / 2, textWidth,
                        metrics.height());
    item.text = text;
    item.entry = entry;
    layout.items.push_back(item);
  };

  if (const QString heading = qText(legendHeading(legend_)); !heading.isEmpty()) {
    const QPointF at = place(metrics.horizontalAdvance(heading));
    layout.items.push_back({LegendLayout::Item::Message, {}, QRectF(at, QSizeF(metrics.horizontalAdvance(heading), metrics.height())), heading, -1});
    x = right;  // the legend itself on the rows below
  }
  if (legend_.empty()) {
    const QString text = "No colours yet";
    const QPointF at = place(metrics.horizontalAdvance(text));
    layout.items.push_back({LegendLayout::Item::Message, {}, QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height())), text, -1});
  } else if (legend_.classes) {
    for (std::size_t i = 0; i < legend_.rows.size(); ++i)
      addLabelled(LegendLayout::Item::Swatch, qText(counted(legend_.rows[i], style)), int(i));
  } else {
    const double barWidth = std::min(kBarWidth, std::max(40.0, width - 2 * kMargin));
    const QPointF at = place(barWidth);
    rowHeight = std::max(rowHeight, kBarHeight + kTickLength + metrics.height() + 2);
    LegendLayout::Item bar;
    bar.kind = LegendLayout::Item::Bar;
    bar.swatch = QRectF(at, QSizeF(barWidth, kBarHeight));
    layout.items.push_back(bar);
    // From the top tick down, so the top one is always labelled.
    double nextLeft = 1e300;
    for (auto tick = legend_.ticks.rbegin(); tick != legend_.ticks.rend(); ++tick) {
      const double tickX = at.x() + legend_.placeOf(tick->value) * barWidth;
      const QString text = qText(tick->label);
      const double textWidth = metrics.horizontalAdvance(text);
      // Centred under its tick and kept within the bar's ends.
      const double left = std::clamp(tickX - textWidth / 2, at.x() - kMargin / 2, at.x() + barWidth + kMargin / 2 - textWidth);
      // A label that would touch the one above it is left out; its tick mark stays.
      if (left + textWidth + kGap > nextLeft) {
        layout.ticks.insert(layout.ticks.begin(), {tickX, {}, {}});
        continue;
      }
      nextLeft = left;
      layout.ticks.insert(layout.ticks.begin(),
                          {tickX, QRectF(left, at.y() + kBarHeight + kTickLength + 1, textWidth, metrics.height()), text});
    }
  }
  if (legend_.rest) addLabelled(LegendLayout::Item::NoValue, qText(counted(*legend_.rest, style)), -1);
  layout.height = y + rowHeight + kMargin / 2;
  return layout;
}

double MapPicture::legendHeight(double width) const {
  return layoutLegend(QFontMetricsF(QGuiApplication::font()), width).height;
}

void MapPicture::paintLegend(QPainter& painter, const QRectF& area) const {
  paintLegend(painter, area, layoutLegend(QFontMetricsF(painter.font(), painter.device()), area.width()));
}

void MapPicture::paintLegend(QPainter& painter, const QRectF& area, const LegendLayout& layout) const {
  painter.save();
  painter.translate(area.topLeft());
  // Outlines on pixel centres: one crisp pixel wide on any device.
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto outline = [&](const QRectF& rect) { painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5)); };
  painter.setPen(kText);
  for (const LegendLayout::Item& item : layout.items) {
    switch (item.kind) {
      case LegendLayout::Item::Swatch:
        painter.fillRect(item.swatch, hostColour(legend_.rows[item.entry].colour));
        outline(item.swatch);
        break;
      case LegendLayout::Item::NoValue:
        {
          QPainterPath swatch;
          swatch.addRect(item.swatch);
          paintHatched(painter, swatch);
        }
        outline(item.swatch);
        break;
      case LegendLayout::Item::Bar: {
        // The last column is the top value's, so the bar ends in the ramp's top colour.
        const QRectF inside = item.swatch.adjusted(1, 1, -1, -1);  // within the outline
        const int columns = std::max(1, int(inside.width()));
        for (int c = 0; c < columns; ++c) {
          const double value = columns > 1 && c + 1 < columns ? legend_.valueAt(double(c) / (columns - 1)) : legend_.high;
          painter.fillRect(QRectF(inside.left() + c, inside.top(), 1, inside.height()), hostColour(legend_.colourAt(value)));
        }
        outline(item.swatch);
        for (const LegendLayout::Tick& tick : layout.ticks) {
          const double x = std::floor(tick.x) + 0.5;
          painter.drawLine(QPointF(x, item.swatch.bottom()), QPointF(x, item.swatch.bottom() + kTickLength));
          if (!tick.text.isEmpty()) painter.drawText(tick.label, Qt::AlignLeft | Qt::AlignVCenter, tick.text);
        }
        break;
      }
      case LegendLayout::Item::Message: break;
    }
    if (!item.text.isEmpty()) painter.drawText(item.label, Qt::AlignLeft | Qt::AlignVCenter, item.text);
  }
  painter.restore();
}

int MapPicture::objectAt(const QPointF& mapPoint, double reach) const {
  // Later objects are drawn over earlier ones, so the last hit is the one seen.
  for (int i = int(paths_.size()) - 1; i >= 0; --i) {
    if (!pathBounds_[i].adjusted(-reach, -reach, reach, reach).contains(mapPoint)) continue;
    if (layer_.objects[i].shape == MapObject::Shape::Area) {
      if (paths_[i].contains(mapPoint)) return i;
      continue;
    }
    // A line or a point is hit within `reach` of it.
    for (const MapRing& ring : layer_.objects[i].rings)
      for (std::size_t k = 0; k < ring.size(); ++k) {
        const QPointF a(ring[k].x, -ring[k].y);
        const QPointF b = k + 1 < ring.size() ? QPointF(ring[k + 1].x, -ring[k + 1].y) : a;
        const QPointF along = b - a;
        const double length = QPointF::dotProduct(along, along);
        const double t = length > 0 ? std::clamp(QPointF::dotProduct(mapPoint - a, along) / length, 0.0, 1.0) : 0;
        const QPointF gap = mapPoint - (a + along * t);
        if (QPointF::dotProduct(gap, gap) <= reach * reach) return i;
      }
  }
  return -1;
}

QString MapPicture::describe(int index) const {
  const MapObject& object = layer_.objects.at(index);
  QString text = "key " + (object.key.empty() ? QString("(none)") : QString::fromStdString(object.key));
  switch (object.valueKind) {
    case MapObject::Value::Number: text += "\nvalue " + qText(peopleNumber(object.value, localeNumberStyle())); break;
    case MapObject::Value::Missing: text += "\nno value"; break;
    case MapObject::Value::NotANumber:
      text += "\nvalue \"" + QString::fromStdString(object.valueText) + "\" is not a number";
      break;
  }
  const int32_t colour = colours_.at(index);
  if (colour != kNoColour) text += QString("\ncolour %1 (%2)").arg(colour).arg(hostColour(colour).name().toUpper());
  return text;
}

QTransform MapPicture::renderTransform(const QSize& size) const {
  return fit(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(kMargin, kMargin, -kMargin, -legendHeight(size.width())));
}

void MapPicture::paint(QPainter& painter, const QSizeF& size) const {
  const double legend = layoutLegend(QFontMetricsF(painter.font(), painter.device()), size.width()).height;
  const QRectF mapArea = QRectF(QPointF(0, 0), size).adjusted(kMargin, kMargin, -kMargin, -legend);
  paintMap(painter, fit(mapArea));
  paintLegend(painter, QRectF(0, size.height() - legend, size.width(), legend));
}

QSize MapPicture::fittedSize(const QSize& box) const {
  if (bounds_.isEmpty()) return box;
  QSize size = box;
  // A narrower picture may wrap the legend into another row, which leaves the map less height: a
  // few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    const double legend = legendHeight(size.width());
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(kMargin, kMargin, -kMargin, -legend);
    if (area.isEmpty()) return size;
    const double scale = std::min(area.width() / bounds_.width(), area.height() / bounds_.height());
    const QSize wanted(int(std::ceil(bounds_.width() * scale + 2 * kMargin)),
                       int(std::ceil(bounds_.height() * scale + kMargin + legend)));
    const QSize next = wanted.boundedTo(box).expandedTo(kLeastPictureSize);
    if (next == size) break;
    size = next;
  }
  return size;
}

QImage MapPicture::render(const QSize& size, qreal devicePixelRatio) const {
  QImage image(size * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter, QSizeF(size));
  return image;
}

QImage MapPicture::renderLegend(int width, qreal devicePixelRatio) const {
  const int height = int(std::ceil(legendHeight(width)));
  QImage image(QSize(width, height) * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintLegend(painter, QRectF(0, 0, width, height));
  return image;
}

}  // namespace tintora
