/*
 * Draws a map of two variables with its grid legend into memory images and checks the pixels, then
 * exports the same picture to files and checks what was written. The fixture builds layer, map and
 * legend once per test, each from the one before. Drawing tests ask the library for the transform
 * that places the map on the page, so a point inside an object can be looked up as a pixel. The
 * option tests need no fixture: they turn command-line texts into a request or an error.
 */
#include "hostapp/bivariate_picture_qt.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include "hostapp/bivariate_command_qt.h"
#include "hostapp/map_exchange.h"
#include "hostapp/map_test_support.h"

namespace tintora {
namespace {

using testing::insidePoint;

// The fixture coloured by rate and count in equal thirds, drawn with its 2-D legend.
struct BivariateFixture : ::testing::Test {
  // Members are initialised in the order they are declared: the map reads the layer and the legend
  // reads the map, so moving one of them up would make it use an object not yet built.
  MapLayer layer = testing::fixtureLayer();
  BivariateMap map = [this] {
    BivariateMapRequest request;
    request.x.method = request.y.method = ClassMethod::Equal;
    request.x.classes = request.y.classes = 3;
    return colourBivariate(layer, readLayer({testing::kMapData + "/shapes.geojson", "name", "count"}).objects, request);
  }();
  BivariateLegend legend = bivariateLegend(map, "Title", "rate (%)", "count", 2);
};

// Every object with a cell is drawn in its cell's colour, and the legend's grid holds the palette
// with the light corner at the bottom left.
TEST_F(BivariateFixture, ThePictureColoursTheObjectsByTheirCells) {
  ASSERT_TRUE(map.ok()) << map.error;
  MapPicture picture(layer);
  picture.setColours(map.colours);
  const QSize size(640, 400);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The transform is asked for while the painter is still active on the image, and kept outside
  // the block because the pixels are read after the painter has ended.
  QTransform toImage;
  {
    QPainter painter(&image);
    paintBivariatePicture(painter, picture, legend, QSizeF(size));
    toImage = bivariateMapTransform(painter, picture, legend, QSizeF(size));
  }
  int checked = 0;
  for (std::size_t k = 0; k < layer.objects.size(); ++k) {
    if (!layer.objects[k].hasShape() || map.colours[k] == kNoColour) continue;
    EXPECT_EQ(testing::hostColourAt(image, toImage.map(insidePoint(layer.objects[k]))), map.colours[k]) << k;
    ++checked;
  }
  // Of seven objects, the fourth ("n/a") and the last (no rate) have no colour and the sixth has
  // no shape, which leaves four. The count keeps the loop from passing by skipping everything.
  EXPECT_EQ(checked, 4);
  // The legend alone: the grid's corners, found as the only cells of their colours.
  QImage alone(bivariateLegendSize(legend, QFontMetricsF(QFont()), QFontMetricsF(QFont())).toSize() + QSize(40, 0),
               QImage::Format_RGB32);
  alone.fill(Qt::white);
  {
    QPainter painter(&alone);
    paintBivariateLegend(painter, legend);
  }
  QPoint light(-1, -1), dark(-1, -1);
  for (int y = 0; y < alone.height(); ++y)
    for (int x = 0; x < alone.width(); ++x) {
      // The mask drops the alpha byte of Qt's pixel, so what remains is 0xRRGGBB and compares
      // directly with the legend's colours.
      const int32_t c = int32_t(alone.pixel(x, y) & 0xFFFFFF);
      if (c == legend.colours.front()) light = QPoint(x, y);
      if (c == legend.colours.back()) dark = QPoint(x, y);
    }
  ASSERT_NE(light, QPoint(-1, -1));
  ASSERT_NE(dark, QPoint(-1, -1));
  // Image rows count downwards, so the larger y of the light corner means that it lies below the
  // dark one.
  EXPECT_LT(light.x(), dark.x());
  EXPECT_GT(light.y(), dark.y());
}

TEST_F(BivariateFixture, TheFilesAreWritten) {
  MapPicture picture(layer);
  picture.setColours(map.colours);
  QTemporaryDir dir;
  QString error;
  for (const auto& [name, kind] : {std::pair{"m.png", MapExport::Png}, std::pair{"m.svg", MapExport::Svg},
                                   std::pair{"l.png", MapExport::LegendPng}, std::pair{"l.csv", MapExport::LegendCsv}})
    ASSERT_TRUE(exportBivariate(picture, legend, bivariateLegendCsv(map, 2), kind, dir.filePath(name), QSize(500, 300), 2,
                                error))
        << error.toStdString();
  // 500x300 at scale 2 gives 1000x600 pixels.
  EXPECT_EQ(QImage(dir.filePath("m.png")).size(), QSize(1000, 600));
  EXPECT_FALSE(exportBivariate(picture, legend, "", MapExport::LegendCsv, dir.filePath("none/l.csv"), {}, 1, error));
  EXPECT_TRUE(error.contains("none/l.csv"));
}

// What the command line gives is checked before anything is read.
TEST(BivariateOptions, RefusesWhatCannotBeMade) {
  BivariateMapOptions options;
  options.value = "rate";
  options.png = "out.png";
  // The lambdas capture nothing, so they convert to plain function pointers. One is applied to a
  // fresh copy of the valid base options, so no change carries over into the next case.
  const std::pair<void (*)(BivariateMapOptions&), const char*> cases[] = {
      {[](BivariateMapOptions&) {}, "--value2 or by --value-by-alpha"},
      {[](BivariateMapOptions& o) { o.value2 = o.valueByAlpha = "b"; }, "--value2 or by --value-by-alpha"},
      {[](BivariateMapOptions& o) { o.value2 = "b", o.png.clear(); }, "give --png, --svg or --legend"},
      {[](BivariateMapOptions& o) { o.value2 = "b", o.classes = "5"; }, "--bivariate 5: give 3 or 4"},
      {[](BivariateMapOptions& o) { o.value2 = "b", o.method = "nope"; }, "unknown method nope"},
      {[](BivariateMapOptions& o) { o.value2 = "b", o.method2 = "fixed"; }, "--method fixed needs --width"},
  };
  for (const auto& [change, expected] : cases) {
    BivariateMapOptions given = options;
    change(given);
    QString error;
    EXPECT_FALSE(bivariateRequest(given, error));
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
  }
  // With value2 left empty, the second variable comes from valueByAlpha: its field becomes the y
  // name, "4" classes apply to y too, and the palette falls to a sequential scheme as none was
  // given.
  options.valueByAlpha = "b";
  options.classes = "4";
  QString error;
  const auto request = bivariateRequest(options, error);
  ASSERT_TRUE(request) << error.toStdString();
  EXPECT_EQ(request->palette, "YlOrRd");
  EXPECT_EQ(request->y.classes, 4);
  EXPECT_EQ(request->yName, "b");
}

}  // namespace
}  // namespace tintora
