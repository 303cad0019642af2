#include "hostapp/map_picture_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <optional>

#include "hostapp/map_exchange.h"
#include "lut/channels_qt.h"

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

QString qs(const std::string& text) {
  return QString::fromUtf8(text.c_str());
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
  for (const MapObject& object : layer.objects) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const MapRing& ring : object.rings) {
      path.moveTo(ring.front().x, -ring.front().y);
      for (std::size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i].x, -ring[i].y);
      path.closeSubpath();
    }
    pathBounds_.push_back(path.boundingRect());
    if (object.hasShape()) bounds_ = bounds_.isNull() ? pathBounds_.back() : bounds_.united(pathBounds_.back());
    if (!object.hasValue()) ++withoutValue_;
    paths_.push_back(std::move(path));
  }
}

void MapPicture::setColours(std::vector<int32_t> colours) {
  colours.resize(layer_.objects.size(), kNoColour);
  colours_ = std::move(colours);
  legend_ = buildLegend(layer_, colours_);
}

QTransform MapPicture::fit(const QRectF& target) const {
  if (bounds_.isEmpty() || target.isEmpty()) return {};
  const double scale = std::min(target.width() / bounds_.width(), target.height() / bounds_.height());
  const QPointF shift = target.center() - bounds_.center() * scale;
  return QTransform(scale, 0, 0, scale, shift.x(), shift.y());
}

void MapPicture::paintMap(QPainter& painter, const QTransform& mapToDevice) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF visible = mapToDevice.inverted().mapRect(QRectF(painter.window()));
  painter.setTransform(mapToDevice, true);
  QPen outline(kOutline, 0);  // cosmetic: one device pixel whatever the zoom
  outline.setCosmetic(true);
  painter.setPen(outline);
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i].isEmpty() || !visible.intersects(pathBounds_[i])) continue;
    if (!layer_.objects[i].hasValue()) {
      painter.setBrush(kNoData);
      painter.drawPath(paths_[i]);
      QBrush hatch(kNoDataHatch, Qt::BDiagPattern);
      hatch.setTransform(painter.transform().inverted());  // the hatch stays fine when zoomed
      painter.setBrush(hatch);
      painter.drawPath(paths_[i]);
    } else {
      painter.setBrush(colours_[i] == kNoColour ? kWaiting : hostColour(colours_[i]));
      painter.drawPath(paths_[i]);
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

  if (legend_.empty()) {
    const QString text = "No colours yet";
    const QPointF at = place(metrics.horizontalAdvance(text));
    layout.items.push_back({LegendLayout::Item::Message, {}, QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height())), text, -1});
  } else if (legend_.classes) {
    const std::vector<std::string> labels = classLabels(legend_, style);
    for (std::size_t i = 0; i < legend_.entries.size(); ++i)
      addLabelled(LegendLayout::Item::Swatch,
                  QString("%1 (%2)").arg(qs(labels[i]), qs(peopleNumber(legend_.entries[i].count, 0, style))), int(i));
  } else {
    const double low = legend_.entries.front().low, high = legend_.entries.back().low;
    const double barWidth = std::min(kBarWidth, std::max(40.0, width - 2 * kMargin));
    rowHeight = kBarHeight + kTickLength + metrics.height() + 2;
    const QPointF at = place(barWidth);
    LegendLayout::Item bar;
    bar.kind = LegendLayout::Item::Bar;
    bar.swatch = QRectF(at, QSizeF(barWidth, kBarHeight));
    layout.items.push_back(bar);
    const LegendTicks ticks = barTicks(low, high);
    double lastRight = -1e300;
    for (double value : ticks.values) {
      const double tickX = high > low ? at.x() + (value - low) / (high - low) * barWidth : at.x() + barWidth / 2;
      const QString text = qs(peopleNumber(value, ticks.decimals, style));
      const double textWidth = metrics.horizontalAdvance(text);
      // Centred under its tick, kept within the bar's ends, and left out where it would touch the last.
      const double left = std::clamp(tickX - textWidth / 2, at.x() - kMargin / 2, at.x() + barWidth + kMargin / 2 - textWidth);
      // A label that would touch the last one is left out; its tick mark stays.
      if (left < lastRight + kGap) {
        layout.ticks.push_back({tickX, {}, {}});
        continue;
      }
      lastRight = left + textWidth;
      layout.ticks.push_back({tickX, QRectF(left, at.y() + kBarHeight + kTickLength + 1, textWidth, metrics.height()), text});
    }
  }
  if (withoutValue_ > 0)
    addLabelled(LegendLayout::Item::NoValue, QString("no value (%1)").arg(qs(peopleNumber(withoutValue_, 0, style))), -1);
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
        painter.fillRect(item.swatch, hostColour(legend_.entries[item.entry].colour));
        outline(item.swatch);
        break;
      case LegendLayout::Item::NoValue:
        painter.fillRect(item.swatch, kNoData);
        painter.fillRect(item.swatch, QBrush(kNoDataHatch, Qt::BDiagPattern));
        outline(item.swatch);
        break;
      case LegendLayout::Item::Bar: {
        // Each pixel column takes the colour of the last value at or below its position; the last
        // column is the top value's, so the bar ends in the ramp's top colour.
        const double low = legend_.entries.front().low, high = legend_.entries.back().low;
        const QRectF inside = item.swatch.adjusted(1, 1, -1, -1);  // within the outline
        const int columns = std::max(1, int(inside.width()));
        std::size_t step = 0;
        for (int c = 0; c < columns; ++c) {
          const double value = columns > 1 ? low + (high - low) * c / (columns - 1) : high;
          while (step + 1 < legend_.entries.size() && legend_.entries[step + 1].low <= value) ++step;
          if (c + 1 == columns) step = legend_.entries.size() - 1;
          painter.fillRect(QRectF(inside.left() + c, inside.top(), 1, inside.height()),
                           hostColour(legend_.entries[step].colour));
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

int MapPicture::objectAt(const QPointF& mapPoint) const {
  // Later objects are drawn over earlier ones, so the last hit is the one seen.
  for (int i = int(paths_.size()) - 1; i >= 0; --i)
    if (pathBounds_[i].contains(mapPoint) && paths_[i].contains(mapPoint)) return i;
  return -1;
}

QString MapPicture::describe(int index) const {
  const MapObject& object = layer_.objects.at(index);
  QString text = "key " + (object.key.empty() ? QString("(none)") : QString::fromStdString(object.key));
  switch (object.valueKind) {
    case MapObject::Value::Number: text += "\nvalue " + qs(peopleNumber(object.value, localeNumberStyle())); break;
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

QString outputProblem(const QString& path) {
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if (!folder.exists()) return "cannot write " + path + ": there is no folder " + folder.filePath();
  if (!folder.isDir()) return "cannot write " + path + ": " + folder.filePath() + " is not a folder";
  if (target.isDir()) return "cannot write " + path + ": it is a folder";
  // A trial file, as the save itself makes one beside the target: permission bits say nothing for
  // root, a read-only mount or a pseudo file system.
  QTemporaryFile trial(QDir(folder.filePath()).filePath(".tintora-XXXXXX"));
  if (!trial.open()) return "cannot write " + path + ": the folder " + folder.filePath() + " takes no new file (" + trial.errorString() + ")";
  return {};
}

QString pictureProblem(const QSize& size, double scale) {
  const QSize pixels = size * scale;
  // Allocated and dropped untouched, so only its address space is asked for.
  if (!QImage(pixels, QImage::Format_RGB32).isNull()) return {};
  return QString("a picture of %1x%2 at scale %3 is %4x%5 pixels (%6 GB), more than this machine can hold")
      .arg(size.width())
      .arg(size.height())
      .arg(scale)
      .arg(pixels.width())
      .arg(pixels.height())
      .arg(4.0 * pixels.width() * pixels.height() / 1e9, 0, 'f', 1);
}

std::optional<MapExport> exportKindOf(const QString& path, bool legendOnly) {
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
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return cannot(file.errorString());
      if (!image.save(&file, "PNG")) return cannot("the PNG could not be made");
      if (!file.commit()) return cannot(file.errorString());
      return true;
    }
    case MapExport::Svg:
    case MapExport::LegendSvg: {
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
        QPainter painter(&svg);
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
      const std::string text = legendCsv(legendRows(picture.legend(), picture.withoutValue()));
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return cannot(file.errorString());
      if (!file.commit()) return cannot(file.errorString());
      return true;
    }
  }
  return cannot("unknown kind");
}

}  // namespace tintora
