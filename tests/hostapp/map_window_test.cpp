#include "hostapp/map_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include "hostapp/map_exchange.h"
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
  EXPECT_TRUE(noData == 0xDCDCDC || noData == 0xA8A8A8) << std::hex << noData;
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

TEST_F(MapFixture, RecolourAsksForAnotherRun) {
  MapWindow window(picture);
  window.show();
  QSignalSpy asked(&window, &MapWindow::recolourRequested);
  auto* action = window.findChild<QAction*>("recolour");
  ASSERT_NE(action, nullptr);
  auto* tools = window.findChild<QToolBar*>("tools");
  QWidget* button = tools->widgetForAction(action);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(asked.count(), 1);
  window.setRecolourEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(asked.count(), 1);
}

}  // namespace tintora
