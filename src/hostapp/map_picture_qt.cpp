#include "hostapp/map_picture_qt.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "hostapp/map_exchange.h"

namespace tintora {

namespace {

const QColor kWaiting(0xf4, 0xf4, 0xf4);  // has a value, no colour received yet
const QColor kNoData(0xdc, 0xdc, 0xdc);
const QColor kNoDataHatch(0xa8, 0xa8, 0xa8);
const QColor kOutline(40, 40, 40, 110);
const QColor kText(0x30, 0x30, 0x30);
constexpr double kMargin = 12;
constexpr double kBarWidth = 320;
constexpr double kBarHeight = 14;
constexpr double kSwatch = 14;

QString valueText(double value) {
  return QString::number(value, 'g', 6);
}

}  // namespace

QColor hostColour(int32_t colour) {
  return QColor((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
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

void MapPicture::paintLegend(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(kText);
  const QFontMetricsF metrics(painter.font());
  const double top = area.top() + (area.height() - kBarHeight - metrics.height()) / 2;
  double x = area.left() + kMargin;
  if (legend_.empty()) {
    painter.drawText(QRectF(x, area.top(), area.width() - 2 * kMargin, area.height()), Qt::AlignVCenter,
                     "No colours yet");
  } else if (legend_.classes) {
    for (const auto& entry : legend_.entries) {
      const QString label =
          entry.low == entry.high ? valueText(entry.low) : valueText(entry.low) + " – " + valueText(entry.high);
      painter.fillRect(QRectF(x, top, kSwatch, kSwatch), hostColour(entry.colour));
      painter.drawRect(QRectF(x, top, kSwatch, kSwatch));
      painter.drawText(QPointF(x + kSwatch + 4, top + kSwatch - 2), label);
      x += kSwatch + 4 + metrics.horizontalAdvance(label) + kMargin;
    }
  } else {
    // Each pixel column of the bar takes the colour of the last value at or below its position.
    const double low = legend_.entries.front().low, high = legend_.entries.back().low;
    const int columns = int(kBarWidth);
    std::size_t step = 0;
    for (int c = 0; c < columns; ++c) {
      const double value = low + (high - low) * (c + 0.5) / columns;
      while (step + 1 < legend_.entries.size() && legend_.entries[step + 1].low <= value) ++step;
      painter.fillRect(QRectF(x + c, top, 1, kBarHeight), hostColour(legend_.entries[step].colour));
    }
    painter.setPen(kText);
    painter.drawRect(QRectF(x, top, kBarWidth, kBarHeight));
    const double baseline = top + kBarHeight + metrics.ascent() + 2;
    painter.drawText(QPointF(x, baseline), valueText(low));
    const QString highText = valueText(high);
    painter.drawText(QPointF(x + kBarWidth - metrics.horizontalAdvance(highText), baseline), highText);
    const QString middle = valueText((low + high) / 2);
    painter.drawLine(QPointF(x + kBarWidth / 2, top + kBarHeight), QPointF(x + kBarWidth / 2, top + kBarHeight + 3));
    painter.drawText(QPointF(x + (kBarWidth - metrics.horizontalAdvance(middle)) / 2, baseline), middle);
    x += kBarWidth + 2 * kMargin;
  }
  if (withoutValue_ > 0) {
    const QRectF swatch(x, top, kSwatch, kSwatch);
    painter.fillRect(swatch, kNoData);
    painter.fillRect(swatch, QBrush(kNoDataHatch, Qt::BDiagPattern));
    painter.drawRect(swatch);
    painter.drawText(QPointF(x + kSwatch + 4, top + kSwatch - 2), QString("no value (%1)").arg(withoutValue_));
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
    case MapObject::Value::Number: text += "\nvalue " + QString::fromStdString(object.valueText); break;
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
  return fit(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(kMargin, kMargin, -kMargin, -legendHeight()));
}

QImage MapPicture::render(const QSize& size, qreal devicePixelRatio) const {
  QImage image(size * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRectF whole(QPointF(0, 0), QSizeF(size));
  paintMap(painter, renderTransform(size));
  paintLegend(painter, QRectF(0, whole.bottom() - legendHeight(), whole.width(), legendHeight()));
  return image;
}

}  // namespace tintora
