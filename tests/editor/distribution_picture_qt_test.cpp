// The distribution drawn in bands at once is the picture one pass draws, pixel for pixel.
#include "editor/distribution_picture_qt.h"

#include <gtest/gtest.h>

#include <QImage>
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

TEST(DistributionPicture, BandsDrawTheSinglePassPicture) {
  std::mt19937 random(7);
  const GraphScale scale{-1, 102, 8, -8.5f};
  const QSize size(271, 143);
  for (int n : {2, 3, 9000, 40000})
    for (bool zigzag : {true, false})
      for (qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << n << " points, zigzag " << zigzag << ", ratio " << ratio);
        const std::vector<DataRange::Point> points = pointsOf(n, zigzag, random);
        const GraphLayout layout(scale, size.width(), size.height(), ratio);
        const QImage single = pixels(distributionPicture(points, layout, size, ratio, QColor(224, 224, 224), 1));
        ASSERT_EQ(single.size(), (QSizeF(size) * ratio).toSize());
        EXPECT_NE(single.pixelColor(single.width() / 2, single.height() - 1), QColor(Qt::white))
            << "the graph's foot is background";
        for (int bands : {0, 2, 3, 8}) {
          SCOPED_TRACE(bands);
          const QPixmap banded = distributionPicture(points, layout, size, ratio, QColor(224, 224, 224), bands);
          EXPECT_EQ(banded.devicePixelRatio(), ratio);
          EXPECT_TRUE(pixels(banded) == single) << "the bands' picture differs from one pass";
        }
      }
}

}  // namespace
}  // namespace tintora
