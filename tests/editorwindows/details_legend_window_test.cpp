/*
 * Checks the legend a user takes out of the details panel, as a saved file or through the
 * clipboard, against the editor's own figures and against a second renderer. The tests share a
 * fixture whose helper loads data, sets a ramp and then toggles the panel, so the legend is taken
 * from a known editor state. Table rows are compared with the counts the editor reports, and
 * pictures with a layout computed anew or with the same legend in another format.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"
#include "editorwindows/legend_drawing.h"
#include "legend/legend_drawing.h"
#include "support/file_dialog_fakes.h"
#include "util/bridge_qt.h"

namespace tintora {
namespace {

struct DetailsLegendTest : testing::EditorWindowFixture {
  // 40 values from 0.01 to 0.40 with counts 1 to 9, and a LUT of `intervals` hard edges over them.
  void classes(int intervals, uint8_t method = kNone) {
    hundredthsData();
    // One stop more than there are intervals, running from 0.02 to 0.38. The data reaches from
    // 0.01 to 0.40, so some values fall outside both ends and the row for them has something to
    // count.
    LutTable ramp;
    for (int k = 0; k <= intervals; ++k)
      ramp.push_back(LutEntry::stop(float(0.02 + 0.36 * k / intervals), method, 0x102030 * (k + 1) & 0xFFFFFF, 0));
    editor.SetLutTable(ramp);
    // This toggles rather than opens: a second call on an open panel would close it.
    window.toggleDetails();
  }
  DetailsPanelWindow& details() { return *window.details(); }
};

// Save legend… as CSV: a row per interval whose count is the editor's own, then the objects outside.
TEST_F(DetailsLegendTest, TheSavedTableCountsAsTheEditorDoes) {
  classes(9);
  testing::FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope(dialogs);
  // The chosen path ends in two NUL characters, yet the file is read back under its plain name, so
  // saving has to drop them.
  dialogs.file = services.file("legend.csv") + std::string(2, '\0');
  QTest::mouseClick(details().findChild<QPushButton*>("SaveLegend"), Qt::LeftButton);
  ASSERT_EQ(dialogs.requests.size(), 1u) << "Save legend… opens the save dialog";
  const QStringList lines = qText(services.read("legend.csv")).split("\r\n", Qt::SkipEmptyParts);
  // A header, nine intervals and the row for objects outside, which is therefore lines[10].
  ASSERT_EQ(lines.size(), 1 + 9 + 1) << services.read("legend.csv");
  EXPECT_EQ(lines[0], "label,from,to,colour,count,share");
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[k + 1].split(',')[4].toDouble(), editor.intervalObjects(k));
  }
  // Nine intervals over 0.36 are 0.04 wide, so the first runs from 0.02 to 0.06.
  EXPECT_TRUE(lines[1].startsWith("0.02 – 0.06,0.02,0.06,#")) << lines[1].toStdString();
  EXPECT_EQ(lines[10].split(',')[4].toDouble(), editor.objectsOutside());
  // From and to stay empty here but keep their commas, so the count is still field 4.
  EXPECT_TRUE(lines[10].startsWith("outside the end stops,,,#"));
}

// Copy legend: the picture and the same table, tab-separated.
TEST_F(DetailsLegendTest, CopyPutsThePictureAndTheTableOnTheClipboard) {
  classes(3);
  QTest::mouseClick(details().findChild<QPushButton*>("CopyLegend"), Qt::LeftButton);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QImage image = qvariant_cast<QImage>(data->imageData());
  const LegendDrawing drawing = legendDrawing(editorLegend(editor));
  // The drawing is measured in logical pixels, the image in device pixels: at a ratio of 2 it is
  // twice as wide and high.
  EXPECT_EQ(image.size(), QSize(int(drawing.width), int(drawing.height)) * details().devicePixelRatioF());
  const QStringList lines = data->text().split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 3 + 1);
  EXPECT_EQ(lines[0], "label\tfrom\tto\tcolour\tcount\tshare");
  EXPECT_EQ(lines[1].split('\t')[4].toDouble(), editor.intervalObjects(0));
}

// The title and unit typed beside the buttons head the saved legend.
TEST_F(DetailsLegendTest, TheTitleAndUnitHeadTheLegend) {
  classes(3);
  QTest::keyClicks(details().findChild<QLineEdit*>("LegendTitle"), "Unemployment");
  QTest::keyClicks(details().findChild<QLineEdit*>("LegendUnit"), "%");
  details().saveLegendAs(services.file("legend.svg"));
  EXPECT_NE(services.read("legend.svg").find(">Unemployment (%)</text>"), std::string::npos) << services.read("legend.svg");
}

// The SVG drawn by librsvg is the PNG within 2 % of its pixels, for classes and for a bar.
TEST_F(DetailsLegendTest, TheSvgAndThePngAgree) {
  const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
  if (rsvg.isEmpty()) {
    // The variable only has to be set, whatever its value, to turn the skip into a failure.
    if (std::getenv("TINTORA_REQUIRE_PEERS")) FAIL() << "no rsvg-convert";
    GTEST_SKIP() << "needs rsvg-convert (Debian's librsvg2-bin)";
  }
  for (const uint8_t method : {uint8_t(kNone), uint8_t(kLin)}) {
    SCOPED_TRACE(int(method));
    classes(5, method);
    // Closes the panel again, so that the next pass's classes() opens it.
    window.toggleDetails();
    QTemporaryDir folder;
    details().saveLegendAs(stdText(folder.filePath("legend.png")));
    details().saveLegendAs(stdText(folder.filePath("legend.svg")));
    const QImage png = QImage(folder.filePath("legend.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    QProcess convert;
    // The white background fills whatever the SVG leaves unpainted, which would otherwise come out
    // transparent and lose its alpha in the conversion to RGB32.
    convert.start(rsvg, {"-b", "white", "-o", folder.filePath("from-svg.png"), folder.filePath("legend.svg")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage svg = QImage(folder.filePath("from-svg.png")).convertToFormat(QImage::Format_RGB32);
    // The loop reads both images at the PNG's coordinates, so the sizes must match first.
    ASSERT_EQ(svg.size(), png.size());
    int differing = 0;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x) {
        const QColor a = png.pixelColor(x, y), b = svg.pixelColor(x, y);
        // A pixel differs when its worst channel is off by more than 64, which leaves room for two
        // renderers smoothing edges differently: 10 against 74 passes, 10 against 75 counts.
        if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 64)
          ++differing;
      }
    EXPECT_LE(differing, png.width() * png.height() / 50) << "of " << png.width() * png.height();
  }
}

}  // namespace
}  // namespace tintora
