#include "hostapp/tintora_run_dbus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "hostapp/map_exchange.h"
#include "hostapp/map_test_support.h"
#include "support/build_paths.h"

namespace tintora {

namespace {

const QString kPainter = QString(TINTORA_BIN_DIR) + "/tintora_standin_painter";

// One run in `mode` of the stand-in program; the outcome it ends with.
TintoraRun::Outcome runOnce(TintoraRun& run, const QByteArray& mode) {
  qputenv("TINTORA_TEST_MODE", mode);
  QSignalSpy finished(&run, &TintoraRun::finished);
  QString error;
  EXPECT_TRUE(run.start(error)) << error.toStdString();
  EXPECT_TRUE(run.running());
  QString refused;
  EXPECT_FALSE(run.start(refused));
  EXPECT_EQ(refused, "Tintora is running already");
  if (!finished.wait(20000)) return {};
  return finished.takeFirst().at(0).value<TintoraRun::Outcome>();
}

}  // namespace

// One session, several runs, as "Recolour…" makes them: each writes the exchange afresh (Tintora
// rewrote lut.tmp the time before), and a run without colours leaves the caller's colours alone.
TEST(TintoraRun, EachRunWritesTheExchangeAgain) {
  const MapLayer layer = testing::fixtureLayer();
  QTemporaryDir folder;
  TintoraRun run({kPainter, folder.path(), {"OTHER.MBX", "HUEPAINT.MBX"}}, layer);
  QString error;
  ASSERT_TRUE(run.serve(error)) << error.toStdString();
  const QString written = "1.5,1\r\n2.5,2\r\n3,3\r\n2.5,5\r\n4,6\r\n";

  const TintoraRun::Outcome first = runOnce(run, "point");
  ASSERT_EQ(first.kind, TintoraRun::Outcome::Coloured) << first.message.toStdString();
  EXPECT_EQ(first.colours.size(), layer.objects.size());
  EXPECT_EQ(first.colours[3], kNoColour);  // d's value is not a number
  EXPECT_NE(first.colours[0], kNoColour);

  const TintoraRun::Outcome cancelled = runOnce(run, "cancel");
  EXPECT_EQ(cancelled.kind, TintoraRun::Outcome::EndedWithoutCall);
  QFile lut(folder.filePath("lut.tmp"));
  ASSERT_TRUE(lut.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(lut.readAll()), written);
  lut.close();

  const TintoraRun::Outcome again = runOnce(run, "comma");
  ASSERT_EQ(again.kind, TintoraRun::Outcome::Coloured) << again.message.toStdString();
  EXPECT_EQ(again.colours, first.colours);
}

}  // namespace tintora
