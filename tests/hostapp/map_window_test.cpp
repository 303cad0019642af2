#include "hostapp/map_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "hostapp/map_exchange.h"
#include "hostapp/map_export_qt.h"
#include "hostapp/map_projection.h"
#include "hostapp/map_test_support.h"
#include "hostapp/map_view.h"

namespace tintora {

namespace {

using testing::fixtureLayer;
using testing::insidePoint;

// The fixture's objects a, b, (no key), d, e, f, g: d's value is not a number, f has no shape, g no
// value; the others get these colours.
constexpr const char* kColours =
    "1.00,16711680.00\r\n2.00,65280.00\r\n3.00,255.00\r\n5.00,16776960.00\r\n6.00,0.00\r\n";

struct MapFixture : ::testing::Test {
  MapLayer layer = fixtureLayer();
  MapPicture picture{layer};
  std::vector<int32_t> colours() const {
    const ColourReading reading = readColours(kColours, layer);
    EXPECT_EQ(reading.error, "");
    return reading.colours;
  }
};

// The first point of the view over the object, scanning a grid; none when the object is not shown.
std::optional<QPoint> pointOver(const MapView& view, int object) {
  for (int y = 0; y < view.height(); y += 3)
    for (int x = 0; x < view.width(); x += 3)
      if (view.objectAt(QPoint(x, y)) == object) return QPoint(x, y);
  return std::nullopt;
}

}  // namespace

// The picture's pixels inside each shape are the colours of lut.tmp; no value is grey, a hole shows
// the background.
TEST_F(MapFixture, ThePictureShowsTheColoursReceived) {
  picture.setColours(colours());
  const QImage image = picture.render(kMapPictureSize);
  const QTransform toImage = picture.renderTransform(kMapPictureSize);
  const struct {
    int object;
    int32_t colour;
  } cases[] = {{0, 0xFF0000}, {1, 0x00FF00}, {2, 0x0000FF}, {4, 0xFFFF00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    EXPECT_EQ(testing::hostColourAt(image, toImage.map(insidePoint(layer.objects[c.object]))), c.colour);
  }
  // e's second part, b's hole, and d without a number
  const MapRing& second = layer.objects[4].rings[1];
  MapObject part;
  part.rings = {second};
  EXPECT_EQ(testing::hostColourAt(image, toImage.map(insidePoint(part))), 0xFFFF00);
  const MapRing& hole = layer.objects[1].rings[1];
  const QPointF holeCentre((hole[0].x + hole[2].x) / 2, -(hole[0].y + hole[2].y) / 2);
  EXPECT_EQ(testing::hostColourAt(image, toImage.map(holeCentre)), 0xFFFFFF);
  const int32_t noData = testing::hostColourAt(image, toImage.map(insidePoint(layer.objects[3])));
  // The hatch's stripes are shapes drawn smooth: a grey between its two.
  const int grey = noData & 0xFF;
  EXPECT_TRUE(noData == grey * 0x010101 && grey >= 0xA8 && grey <= 0xDC) << std::hex << noData;
}

// Points are circles and lines strokes in their objects' colours (no value in the hatch's grey); the
// view picks either near it.
TEST(MapShapes, PointsAndLinesAreDrawnInTheirColours) {
  for (const char* name : {"points.geojson", "lines.geojson"}) {
    SCOPED_TRACE(name);
    const std::string field = std::string(name) == "points.geojson" ? "bikes" : "flow";
    MapLayer layer = readLayer({testing::kMapData + "/" + name, "id", field});
    projectLayer(layer);
    MapPicture picture(layer);
    std::vector<int32_t> colours;
    for (std::size_t i = 0; i < layer.objects.size(); ++i)
      colours.push_back(layer.objects[i].hasValue() ? int32_t(0x200000 * (i + 1) + 0x40) : kNoColour);
    picture.setColours(colours);
    const QImage image = picture.render(kMapPictureSize);
    const QTransform toImage = picture.renderTransform(kMapPictureSize);
    for (std::size_t i = 0; i < layer.objects.size(); ++i) {
      SCOPED_TRACE(layer.objects[i].key);
      for (const MapRing& ring : layer.objects[i].rings) {
        // A point's centre, or the middle of a line's first edge.
        const MapPoint a = ring.front(), b = ring.size() > 1 ? ring[1] : ring.front();
        const QPointF at = toImage.map(QPointF((a.x + b.x) / 2, -(a.y + b.y) / 2));
        // A pixel by that spot that the stroke, 2 pixels wide, covers whole.
        const int32_t wanted = layer.objects[i].hasValue() ? colours[i] : 0xA8A8A8;
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) found |= testing::hostColourAt(image, at + QPointF(dx, dy)) == wanted;
        EXPECT_TRUE(found) << std::hex << wanted << " near " << at.x() << "," << at.y();
      }
    }
    MapWindow window(picture);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MapView* view = window.view();
    EXPECT_TRUE(pointOver(*view, 0)) << "the first object cannot be picked";
    EXPECT_TRUE(window.findChild<QLabel*>("status")->text().startsWith(
        QString("%1 of %2 objects coloured, 1 without value").arg(layer.objects.size() - 1).arg(layer.objects.size())));
  }
}

// A picture of any box has the map's shape: the map reaches the margin on both sides one way, and one
// side keeps the box's size.
TEST(MapShapes, TheMapFillsItsPicture) {
  auto rectangle = [](double width, double height) {
    MapLayer layer;
    MapObject object;
    object.rings = {{{0, 0}, {width, 0}, {width, height}, {0, height}}};
    object.valueKind = MapObject::Value::Number;
    layer.objects = {object};
    return layer;
  };
  const struct {
    double width, height;
    QSize box;
  } cases[] = {{4, 1, {960, 640}}, {1, 4, {960, 640}}, {3, 2, {960, 640}}, {2, 1, {300, 1200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << ":" << c.height << " in " << c.box.width() << "x" << c.box.height());
    const MapLayer layer = rectangle(c.width, c.height);
    MapPicture picture(layer);
    picture.setColours({0x336699});
    const QSize size = picture.fittedSize(c.box);
    EXPECT_TRUE(size.width() == c.box.width() || size.height() == c.box.height());
    EXPECT_LE(size.width(), c.box.width());
    EXPECT_LE(size.height(), c.box.height());
    const QRectF map = picture.renderTransform(size).mapRect(picture.bounds());
    const double legend = picture.legendHeight(size.width());
    constexpr double kMargin = 12;
    EXPECT_LE(map.left(), kMargin + 1);
    EXPECT_GE(map.right(), size.width() - kMargin - 1);
    EXPECT_LE(map.top(), kMargin + 1);
    EXPECT_GE(map.bottom(), size.height() - legend - 1);
  }
}

TEST_F(MapFixture, TheWindowCountsShowsTooltipsZoomsAndPans) {
  MapWindow window(picture);
  window.resize(800, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* status = window.findChild<QLabel*>("status");
  ASSERT_NE(status, nullptr);
  // Counted as the log counts them at start-up, with the projection named.
  const QString counted = ", 1 without shape, 1 without value, 1 with a value that is not a number; " +
                          QString::fromStdString(layer.projection);
  EXPECT_EQ(status->text().toStdString(), ("0 of 7 objects coloured" + counted).toStdString());
  window.setColours(colours());
  EXPECT_EQ(status->text().toStdString(), ("5 of 7 objects coloured" + counted).toStdString());
  EXPECT_TRUE(layer.projection.starts_with("Lambert azimuthal equal-area")) << layer.projection;

  MapView* view = window.view();
  const std::optional<QPoint> overA = pointOver(*view, 0);
  ASSERT_TRUE(overA) << "object a is not in the view";
  QHelpEvent help(QEvent::ToolTip, *overA, view->mapToGlobal(*overA));
  QApplication::sendEvent(view, &help);
  EXPECT_EQ(QToolTip::text(), "key a\nvalue 1.5\ncolour 16711680 (#FF0000)");

  // The wheel zooms about the pointer: a stays under it.
  QWheelEvent wheel(*overA, view->mapToGlobal(*overA), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_DOUBLE_EQ(view->zoom(), 1.25);
  EXPECT_EQ(view->objectAt(*overA), 0);

  // A drag carries a with the pointer.
  const QPoint target = *overA - QPoint(0, 40);  // the gap between a and d above it
  ASSERT_NE(view->objectAt(target), 0);
  QTest::mousePress(view, Qt::LeftButton, {}, *overA);
  QMouseEvent move(QEvent::MouseMove, QPointF(target), view->mapToGlobal(QPointF(target)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, target);
  EXPECT_EQ(view->objectAt(target), 0);

  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_DOUBLE_EQ(view->zoom(), 1);
  EXPECT_EQ(view->objectAt(*overA), 0);
}

// Debian's python3-geopandas ships Natural Earth's countries; the suite that installs it runs this.
const QString kNaturalEarth =
    "/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp";

// The world in Equal Earth: the land's centre of mass near the picture's middle from left to right
// (Africa and Europe in the middle, not on a rim), and no edge across more than half the picture (an
// object smeared across the cut would draw one).
TEST(MapWorld, TheWorldIsCentredAndNotSmearedAcrossTheCut) {
  if (!QFileInfo::exists(kNaturalEarth)) {
    if (qEnvironmentVariableIsSet("TINTORA_REQUIRE_PEERS")) FAIL() << "no " << kNaturalEarth.toStdString();
    GTEST_SKIP() << "needs Debian's python3-geopandas";
  }
  MapLayer layer = readLayer({kNaturalEarth.toStdString(), "name", "pop_est"});
  projectLayer(layer);
  EXPECT_EQ(layer.projection, "Equal Earth centred on 0°");
  MapPicture picture(layer);
  picture.setColours(std::vector<int32_t>(layer.objects.size(), 0x336699));
  const QImage image = picture.render(kMapPictureSize);
  const QTransform toImage = picture.renderTransform(kMapPictureSize);
  const QRectF mapArea = toImage.mapRect(picture.bounds());
  double sumX = 0, sumY = 0, land = 0;
  for (int y = int(mapArea.top()); y < int(mapArea.bottom()); ++y)
    for (int x = int(mapArea.left()); x < int(mapArea.right()); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) sumX += x, sumY += y, ++land;
  ASSERT_GT(land, 0.1 * mapArea.width() * mapArea.height());
  EXPECT_NEAR(sumX / land / image.width(), 0.5, 0.05);
  // Up and down the land lies where it lies: two thirds north of the equator, which an equal-area map
  // keeps, so only the map itself is centred that way.
  EXPECT_NEAR(mapArea.center().y() / (image.height() - picture.legendHeight(image.width())), 0.5, 0.05);
  for (const MapObject& object : layer.objects)
    for (const MapRing& ring : object.rings)
      for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const double across = std::abs(toImage.map(QPointF(ring[i + 1].x, 0)).x() - toImage.map(QPointF(ring[i].x, 0)).x());
        ASSERT_LT(across, image.width() / 2.0) << object.key;
      }
}

// A 9-class legend with objects without value fits at 640 pixels: rows wrap, nothing overlaps or
// passes the edge, every class and "no value" are there; the classes say their bounds.
TEST(MapLegendView, NineClassesFitAtAnyWidth) {
  MapLayer layer;
  std::vector<int32_t> colours;
  for (int i = 0; i < 90; ++i) {
    MapObject object;
    object.rings = {{{0, 0}, {1, 0}, {1, 1}}};
    object.valueKind = MapObject::Value::Number;
    object.value = 0.012 + i * 0.0032;
    layer.objects.push_back(object);
    colours.push_back((i / 10) * 0x1c1c1c);
  }
  layer.objects.emplace_back();
  colours.push_back(kNoColour);
  MapPicture picture(layer);
  picture.setColours(colours);
  ASSERT_TRUE(picture.legend().classes);
  const QFontMetricsF metrics(QApplication::font());
  for (const double width : {960.0, 640.0, 320.0}) {
    SCOPED_TRACE(width);
    const LegendLayout layout = picture.layoutLegend(metrics, width);
    ASSERT_EQ(layout.items.size(), 10u);
    EXPECT_EQ(layout.items.front().text.toStdString(), "< 0.042 (10)");
    EXPECT_EQ(layout.items[1].text.toStdString(), "0.042 – 0.075 (10)");
    EXPECT_EQ(layout.items.back().text.toStdString(), "no value (1)");
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
      const QRectF bounds = layout.items[i].bounds();
      EXPECT_GE(bounds.left(), 0);
      EXPECT_LE(bounds.right(), width) << layout.items[i].text.toStdString();
      EXPECT_LE(bounds.bottom(), layout.height);
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(bounds.intersects(layout.items[j].bounds()))
            << layout.items[i].text.toStdString() << " over " << layout.items[j].text.toStdString();
    }
  }
}

// The bar: round ticks that do not touch, and its last column in the ramp's top colour.
TEST_F(MapFixture, TheBarEndsInTheTopColourWithRoundTicks) {
  MapLayer many;
  for (int i = 0; i <= 20; ++i) {
    MapObject object;
    object.valueKind = MapObject::Value::Number;
    object.value = 0.012 + (0.301 - 0.012) * i / 20;
    many.objects.push_back(object);
  }
  MapPicture bar(many);
  std::vector<int32_t> greys;
  for (int i = 0; i <= 20; ++i) greys.push_back(i == 20 ? 0xFF0000 : i * 0x0a0a0a);
  bar.setColours(greys);
  const LegendLayout layout = bar.layoutLegend(QFontMetricsF(QApplication::font()), 960);
  QStringList ticks;
  for (const auto& tick : layout.ticks) ticks << tick.text;
  for (std::size_t i = 1; i < layout.ticks.size(); ++i) {
    if (!layout.ticks[i].text.isEmpty()) {
      EXPECT_GT(layout.ticks[i].label.left(), layout.ticks[i - 1].label.right()) << "labels touch";
    }
  }
  EXPECT_EQ(ticks.join(' ').toStdString(), "0.05 0.10 0.15 0.20 0.25 0.30");
  const QImage image = bar.renderLegend(960);
  const QRectF area = layout.items.front().swatch;
  EXPECT_EQ(image.pixel(int(area.right()) - 2, int(area.center().y())) & 0xFFFFFF, 0xFF0000u) << "inside the outline";
}

// The SVG legend, drawn by librsvg, is the PNG legend within 2 % of its pixels; the CSV counts the
// classes as the legend does.
TEST_F(MapFixture, TheLegendFilesAgree) {
  const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
  picture.setColours(colours());
  QTemporaryDir folder;
  QString error;
  const QSize size(640, 400);
  ASSERT_TRUE(exportMap(picture, MapExport::LegendPng, folder.filePath("legend.png"), size, 1, error))
      << error.toStdString();
  ASSERT_TRUE(exportMap(picture, MapExport::LegendSvg, folder.filePath("legend.svg"), size, 1, error));
  ASSERT_TRUE(exportMap(picture, MapExport::LegendCsv, folder.filePath("legend.csv"), size, 1, error));
  QFile csv(folder.filePath("legend.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll().toStdString(),
            "\xEF\xBB\xBF"
            "label,from,to,colour,count,share\r\n"
            "< 2,,2,#ff0000,1,0.142857\r\n"
            "2 – 2.5,2,2.5,#00ff00,1,0.142857\r\n"
            "2.5 – 3,2.5,3,#ffff00,1,0.142857\r\n"
            "3 – 4,3,4,#0000ff,1,0.142857\r\n"
            "≥ 4,4,,#000000,1,0.142857\r\n"
            "no value,,,,2,0.285714\r\n");
  if (rsvg.isEmpty()) {
    if (qEnvironmentVariableIsSet("TINTORA_REQUIRE_PEERS")) FAIL() << "no rsvg-convert";
    GTEST_SKIP() << "needs rsvg-convert (Debian's librsvg2-bin)";
  }
  const QImage png(folder.filePath("legend.png"));
  QProcess convert;
  convert.start(rsvg, {"-w", QString::number(png.width()), "-h", QString::number(png.height()), "-b", "white", "-o",
                       folder.filePath("from-svg.png"), folder.filePath("legend.svg")});
  ASSERT_TRUE(convert.waitForFinished(30000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
  const QImage fromSvg = QImage(folder.filePath("from-svg.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(fromSvg.size(), png.size());
  int differing = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      const QColor a = png.pixelColor(x, y), b = fromSvg.pixelColor(x, y);
      if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 64)
        ++differing;
    }
  EXPECT_LE(differing, png.width() * png.height() / 50) << "of " << png.width() * png.height();
}

namespace {

// The SVG drawn by a renderer into a PNG of `size`: librsvg's rsvg-convert or headless Chromium.
QImage drawnBy(const QString& renderer, const QString& svg, const QSize& size, const QString& out) {
  QProcess draw;
  if (renderer == "rsvg-convert")
    draw.start(QStandardPaths::findExecutable(renderer), {"-w", QString::number(size.width()), "-h",
                                                          QString::number(size.height()), "-b", "white", "-o", out, svg});
  else
    draw.start(QStandardPaths::findExecutable(renderer),
               {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
                QString("--window-size=%1,%2").arg(size.width()).arg(size.height()), "--screenshot=" + out,
                QUrl::fromLocalFile(svg).toString()});
  if (!draw.waitForFinished(60000) || draw.exitCode() != 0) return {};
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

int pixelsApart(const QImage& a, const QImage& b, const QRect& area) {
  int apart = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())}) > 64)
        ++apart;
    }
  return apart;
}

int notWhite(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  return count;
}

}  // namespace

// The map's SVG relies on nothing a renderer may lack: no non-scaling stroke, no pattern, a generic
// font family.
TEST_F(MapFixture, TheMapSvgNeedsNothingARendererMayLack) {
  picture.setColours(colours());
  QTemporaryDir folder;
  QString error;
  ASSERT_TRUE(exportMap(picture, MapExport::Svg, folder.filePath("map.svg"), QSize(640, 400), 1, error));
  QFile file(folder.filePath("map.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  EXPECT_FALSE(svg.contains("non-scaling-stroke"));
  EXPECT_FALSE(svg.contains("<pattern"));
  EXPECT_FALSE(svg.contains("font-family=\"Sans Serif\""));
  EXPECT_TRUE(svg.contains("font-family=\"sans-serif\""));
}

// The map's SVG draws as the PNG does in librsvg and in Chromium: within 2 % of the pixels, and with
// its outlines and hatch (a map in white keeps as many drawn pixels as the PNG's).
TEST_F(MapFixture, TheMapSvgDrawsAsThePngInEveryRenderer) {
  QTemporaryDir folder;
  QString error;
  const QSize size = [&] {
    picture.setColours(colours());
    return picture.fittedSize(QSize(640, 400));
  }();
  std::vector<int32_t> white = colours();
  for (int32_t& colour : white)
    if (colour != kNoColour) colour = 0xFFFFFF;
  const struct {
    const char* name;
    std::vector<int32_t> colours;
  } maps[] = {{"coloured", colours()}, {"white", white}};
  for (const auto& map : maps) {
    picture.setColours(map.colours);
    ASSERT_TRUE(exportMap(picture, MapExport::Png, folder.filePath(QString(map.name) + ".png"), size, 1, error));
    ASSERT_TRUE(exportMap(picture, MapExport::Svg, folder.filePath(QString(map.name) + ".svg"), size, 1, error));
  }
  const QRect mapArea = picture.renderTransform(size).mapRect(picture.bounds()).toAlignedRect().adjusted(-2, -2, 2, 2);
  for (const QString renderer : {"rsvg-convert", "chromium"}) {
    SCOPED_TRACE(renderer.toStdString());
    if (QStandardPaths::findExecutable(renderer).isEmpty()) {
      if (qEnvironmentVariableIsSet("TINTORA_REQUIRE_PEERS")) ADD_FAILURE() << "no " << renderer.toStdString();
      continue;
    }
    for (const auto& map : maps) {
      SCOPED_TRACE(map.name);
      const QImage png(folder.filePath(QString(map.name) + ".png"));
      const QImage drawn = drawnBy(renderer, folder.filePath(QString(map.name) + ".svg"), size,
                                   folder.filePath(renderer + "-" + map.name + ".png"));
      ASSERT_EQ(drawn.size(), png.size());
      EXPECT_LE(pixelsApart(png, drawn, png.rect()), png.width() * png.height() / 50);
      const int inPng = notWhite(png, mapArea), inDrawn = notWhite(drawn, mapArea);
      EXPECT_GT(inDrawn, inPng * 0.7) << inDrawn << " drawn pixels against " << inPng;
      EXPECT_LT(inDrawn, inPng * 1.4) << inDrawn << " drawn pixels against " << inPng;
    }
  }
}

// Export… writes what the extension asks for; a name it cannot write says so in the status line.
// The window keeps inside the screen's available area (the suite runs this at a scale factor of 2 too).
TEST_F(MapFixture, TheWindowExportsAndKeepsInsideTheScreen) {
  MapWindow window(picture);
  window.showWithinScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect available = window.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(window.frameGeometry())) << "the window at " << window.frameGeometry().x() << ","
                                                          << window.frameGeometry().y() << " "
                                                          << window.frameGeometry().width() << "x"
                                                          << window.frameGeometry().height() << " passes the screen";
  window.setColours(colours());
  QTemporaryDir folder;
  EXPECT_TRUE(window.exportTo(folder.filePath("map.png"), false));
  EXPECT_EQ(QImage(folder.filePath("map.png")).size(),
            picture.fittedSize(window.view()->size()) * window.devicePixelRatioF());
  EXPECT_TRUE(window.exportTo(folder.filePath("legend.csv"), true));
  EXPECT_TRUE(QFileInfo(folder.filePath("legend.csv")).size() > 0);
  EXPECT_FALSE(window.exportTo(folder.filePath("map.bmp"), false));
  EXPECT_TRUE(window.findChild<QLabel*>("status")->text().endsWith("the name should end in .png, .svg or .csv"));
  EXPECT_NE(window.findChild<QAction*>("export"), nullptr);
}

// Export… asks where, then the size and resolution, and writes what they make: the PNG trimmed to
// the map's shape within the size, tagged with the resolution; Cancel in either writes nothing.
TEST_F(MapFixture, ExportAsksTheSizeAndResolution) {
  picture.setColours(colours());
  MapWindow window(picture);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTemporaryDir folder;
  auto exportWith = [&](const QString& path, bool acceptSettings) {
    QTimer::singleShot(0, [&] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr) << "no file dialog";
      files->selectFile(path);
      QTimer::singleShot(0, [&] {
        QWidget* settings = QApplication::activeModalWidget();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->objectName(), "exportSettings");
        settings->findChild<QSpinBox*>("exportWidth")->setValue(600);
        settings->findChild<QSpinBox*>("exportHeight")->setValue(600);
        settings->findChild<QSpinBox*>("exportDpi")->setValue(300);
        const QSize fitted = picture.fittedSize(QSize(600, 600));
        EXPECT_EQ(settings->findChild<QLabel*>("exportResult")->text(),
                  QString("%1 × %2 pixels, %3 × %4 in")
                      .arg(std::lround(fitted.width() * 300 / 96.0))
                      .arg(std::lround(fitted.height() * 300 / 96.0))
                      .arg(fitted.width() / 96.0, 0, 'f', 1)
                      .arg(fitted.height() / 96.0, 0, 'f', 1));
        auto* buttons = settings->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(acceptSettings ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
      });
      static_cast<QDialog*>(files)->accept();  // QFileDialog hides it
    });
    window.findChild<QAction*>("export")->trigger();
  };
  exportWith(folder.filePath("cancelled.png"), false);
  EXPECT_FALSE(QFile::exists(folder.filePath("cancelled.png")));
  exportWith(folder.filePath("print.png"), true);
  const QImage image(folder.filePath("print.png"));
  const QSize fitted = picture.fittedSize(QSize(600, 600));
  EXPECT_EQ(image.size(), QSize(std::lround(fitted.width() * 300 / 96.0), std::lround(fitted.height() * 300 / 96.0)));
  EXPECT_EQ(image.dotsPerMeterX(), 11811);  // 300 dpi
  // A bare name takes the chosen kind's ending (the first kind, the map as PNG).
  exportWith(folder.filePath("bare"), true);
  EXPECT_FALSE(QImage(folder.filePath("bare.png")).isNull());
  EXPECT_FALSE(QFile::exists(folder.filePath("bare")));
}

TEST_F(MapFixture, RecolourAsksForAnotherRun) {
  MapWindow window(picture);
  window.show();
  QSignalSpy asked(&window, &MapWindow::recolourRequested);
  auto* action = window.findChild<QAction*>("recolour");
  ASSERT_NE(action, nullptr);
  auto* tools = window.findChild<QToolBar*>("tools");
  // The context menu offers no entry that hides the only tool bar.
  EXPECT_FALSE(tools->toggleViewAction()->isVisible());
  QWidget* button = tools->widgetForAction(action);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(asked.count(), 1);
  window.setRecolourEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(asked.count(), 1);
}

}  // namespace tintora
