#include "editor/distribution_picture_qt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <random>

namespace tintora {
namespace {

std::vector<DataRange::Point> pointsOf(int n, bool zigzag, std::mt19937& random) {
  std::vector<DataRange::Point> points;
  float value = -3;  // the first few lie left of the graph, the last ones right of it
  for (int i = 0; i < n; ++i) {
    value += random() % 4 == 0 ? 0.0f : 106.0f / static_cast<float>(n) * static_cast<float>(random() % 3);
    const float count = zigzag ? static_cast<float>(1 + i % 7) : static_cast<float>(random() % 900) / 100.0f;
    points.push_back({value, count});
  }
  return points;
}

QImage pixels(const QPixmap& picture) {
  return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// The plain drawing: every line from a point to the next, then every dot, each by QPainter.
QImage plainPicture(const std::vector<DataRange::Point>& points, const GraphLayout& layout, QSize size, qreal ratio) {
  QPixmap picture((QSizeF(size) * ratio).toSize());
  picture.setDevicePixelRatio(ratio);
  picture.fill(QColor(224, 224, 224));
  QPainter p(&picture);
  std::vector<QPointF> at;
  for (const DataRange::Point& point : points) at.emplace_back(layout.pixelX(point.value), layout.pixelY(point.count));
  p.setPen(QPen(Qt::white, 1));
  for (std::size_t i = 0; i + 1 < at.size(); ++i) p.drawLine(at[i], at[i + 1]);
  for (const QPointF& point : at) p.fillRect(QRectF(point - QPointF(1, 1), QSizeF(2, 2)), Qt::black);
  p.end();
  return pixels(picture);
}

// The line drawn through a few points per column and the dots set in the pixels give the plain
// drawing's picture: the dots pixel for pixel (every black pixel, and only those), the line lighting
// what the plain one lights but for a sliver (at a fractional ratio the pen is wider than a device
// pixel, which a column's first, lowest, highest and last point do not outline exactly), over dense
// and sparse points, points off either side, and every device ratio.
TEST(DistributionPicture, ThePictureIsThePlainDrawingOfEveryPoint) {
  std::mt19937 random(7);
  const GraphScale scale{-1, 102, 8, -8.5f};
  const QSize size(271, 143);
  for (int n : {2, 3, 9000, 40000})
    for (bool zigzag : {true, false})
      for (qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << n << " points, zigzag " << zigzag << ", ratio " << ratio);
        const std::vector<DataRange::Point> points = pointsOf(n, zigzag, random);
        const GraphLayout layout(scale, size.width(), size.height(), ratio);
        const QPixmap drawn = distributionPicture(points, layout, size, ratio, QColor(224, 224, 224));
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        const QImage ours = pixels(drawn), plain = plainPicture(points, layout, size, ratio);
        ASSERT_EQ(ours.size(), plain.size());
        EXPECT_NE(ours.pixelColor(ours.width() / 2, ours.height() - 1), QColor(Qt::white))
            << "the graph's foot is background";
        int black = 0, wrongBlack = 0, white = 0, wrongWhite = 0;
        for (int y = 0; y < ours.height(); ++y)
          for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = plain.pixel(x, y);
            black += qRed(b) == 0;
            wrongBlack += (qRed(a) == 0) != (qRed(b) == 0);
            white += qRed(b) == 255;
            wrongWhite += (qRed(a) == 255) != (qRed(b) == 255);
          }
        EXPECT_EQ(wrongBlack, 0) << "of " << black << " dot pixels";
        EXPECT_LE(wrongWhite, (ratio == std::floor(ratio) ? white / 50 : white / 10) + 2)
            << "of " << white << " line pixels";
      }
}

}  // namespace
}  // namespace tintora
