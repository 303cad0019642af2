/*
 * Runs the built tintora-host as a separate process and judges it by its exit code, its printed
 * text and the files it leaves. A full run passes col.tmp to a painter program and gets lut.tmp
 * back; the tests then read lut.tmp themselves and check that the finished picture shows those
 * colours. To find an object in the picture, they rebuild the host's layout from the same layer
 * and size. The other tests cover colouring from a saved LUT, and runs that must stop with a
 * reason.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "hostapp/map_exchange.h"
#include "hostapp/map_test_support.h"
#include "support/build_paths.h"

namespace tintora {

namespace {

const QString kBin = TINTORA_BIN_DIR;
const QString kLayer = QString::fromStdString(testing::kMapData + "/shapes.geojson");

// An exit code of -1 stands for a host that crashed or was killed, which cannot be confused with
// the 0, 1 and 2 it ends with itself.
struct HostRun {
  int exitCode = -1;
  QString output;
};

// tintora-host with `args` as they stand.
HostRun runProgram(const QStringList& args, const QByteArray& mode = "point") {
  QProcess host;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The mode travels in the environment, on top of the system's own variables, so it is no
  // argument of the host and can be inherited by the program the host starts.
  environment.insert("TINTORA_TEST_MODE", mode);
  host.setProcessEnvironment(environment);
  // Normal and error output come as one text, so a test can expect lines in sequence without
  // knowing which stream they were written to.
  host.setProcessChannelMode(QProcess::MergedChannels);
  host.start(kBin + "/tintora-host", args);
  // A host that hangs is stopped after 30 seconds, so it fails its test and does not block the
  // run. The second wait lets the killed process end before its status and output are read.
  if (!host.waitForFinished(30000)) {
    host.kill();
    host.waitForFinished();
  }
  return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1, QString::fromLocal8Bit(host.readAll())};
}

// tintora-host map on the fixture with the stand-in program in Tintora's place, in `mode`.
HostRun runHost(const QStringList& args, const QByteArray& mode = "point") {
  return runProgram(QStringList{"map"} + args, mode);
}

// A file that is absent or cannot be opened reads as empty, so the comparison at the caller fails
// and shows it.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The whole loop: the exchange files in the folder beside a copy of the program, the colours back in
// either decimal separator, and the picture coloured as lut.tmp says.
TEST(MapLoop, TheColoursOfTheProgramReachThePicture) {
  // The mode decides which decimal separator the painter writes; what the host makes of the file
  // must be the same for both.
  for (const QByteArray mode : {"point", "comma"}) {
    SCOPED_TRACE(mode.constData());
    QTemporaryDir folder;
    const QString png = folder.filePath("map.png");
    const HostRun run = runHost({"--layer", kLayer, "--key", "name", "--value", "rate", "--tintora",
                                 kBin + "/tintora_standin_painter", "--folder", folder.path(), "--png", png},
                                mode);
    // Asserted, because the checks below read files that exist only after a successful run.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(
        run.output.contains("shapes.geojson: 7 objects, 1 without shape, 1 without value, 1 with a value "
                            "that is not a number"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Do HUEPAINT.MBX G0\nTintora sent the colours\nMap written to " + png))
        << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("tintora_standin_painter")));
    // One line per distinct value with its count. The 2.5 shared by two objects gives count 2, and
    // the 4 is there although its object has no shape. The "n/a" and the absent rate give no line.
    EXPECT_EQ(readAll(folder.filePath("col.tmp")), "1.5,1\r\n2.5,2\r\n3,1\r\n4,1\r\n");

    const MapLayer layer = testing::fixtureLayer();
    const QByteArray lut = readAll(folder.filePath("lut.tmp"));
    // Five objects have a number, so lut.tmp has five lines, one more than there are distinct
    // values.
    EXPECT_EQ(lut.count('\n'), 5);
    // Shows that the painter really used the separator asked for; without this, both rounds could
    // test the same format.
    EXPECT_EQ(lut.startsWith(mode == "point" ? "1.00," : "1,00,"), true) << lut.toStdString();
    const ColourReading reading = readColours(std::string_view(lut.constData(), lut.size()), layer);
    ASSERT_EQ(reading.error, "");
    const QImage image(png);
    // This picture is not drawn. It repeats the host's fitting, so that its transform leads from
    // layer coordinates to pixels of the written file, which holds only if the sizes agree.
    MapPicture picture(layer);
    picture.setColours(reading.colours);
    ASSERT_EQ(image.size(), picture.fittedSize(kMapPictureSize));
    const QTransform toImage = picture.renderTransform(image.size());
    // The objects that have both a shape and a colour: 3 and 6 have no number and 5 has no
    // geometry.
    for (int object : {0, 1, 2, 4}) {
      SCOPED_TRACE(object);
      EXPECT_EQ(testing::hostColourAt(image, toImage.map(testing::insidePoint(layer.objects[object]))),
                reading.colours[object]);
    }
    // Without this, a painter that gave one colour to everything would pass the checks above.
    EXPECT_NE(reading.colours[0], reading.colours[1]);
  }
}

// --size and --dpi make the picture (trimmed to the map's shape, tagged with its resolution), --svg
// the drawing sized in millimetres, and every --legend is written.
TEST(MapLoop, ThePicturesAreWrittenAsAsked) {
  QTemporaryDir folder;
  const HostRun run =
      runHost({"--layer", kLayer, "--key", "name", "--value", "rate", "--tintora", kBin + "/tintora_standin_painter",
               "--folder", folder.path(), "--png", folder.filePath("map.png"), "--size", "400x300", "--dpi", "192",
               "--svg", folder.filePath("map.svg"), "--legend", folder.filePath("legend.csv"), "--legend",
               folder.filePath("legend.svg")});
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  const MapLayer layer = testing::fixtureLayer();
  MapPicture picture(layer);
  picture.setColours(readColours(readAll(folder.filePath("lut.tmp")).toStdString(), layer).colours);
  // The size asked for is a box: the map keeps its proportions and fills it in one direction at
  // least.
  const QSize fitted = picture.fittedSize(QSize(400, 300));
  EXPECT_TRUE(fitted.width() == 400 || fitted.height() == 300) << fitted.width() << "x" << fitted.height();
  const QImage png(folder.filePath("map.png"));
  // 192 dpi is twice the base of 96, so the same layout is drawn with twice the pixels each way.
  EXPECT_EQ(png.size(), fitted * 2);
  // PNG stores its resolution per metre: 192 / 0.0254 is 7559.06, kept as a whole number.
  EXPECT_EQ(png.dotsPerMeterX(), 7559);  // 192 dpi
  EXPECT_EQ(png.dotsPerMeterY(), 7559);
  const QByteArray svg = readAll(folder.filePath("map.svg"));
  // The drawing's physical size follows from 96 pixels to the inch, so 400 pixels are 105.833 mm,
  // while the viewBox keeps the layout's pixel numbers. It is not affected by --dpi.
  const QString sized = QString("<svg width=\"%1mm\" height=\"%2mm\"\n viewBox=\"0 0 %3 %4\"")
                            .arg(fitted.width() * 25.4 / 96, 0, 'g', 6)
                            .arg(fitted.height() * 25.4 / 96, 0, 'g', 6)
                            .arg(fitted.width())
                            .arg(fitted.height());
  EXPECT_TRUE(svg.contains(sized.toUtf8())) << sized.toStdString() << "\n" << svg.left(300).toStdString();
  EXPECT_TRUE(readAll(folder.filePath("legend.csv")).contains("label,from,to,colour,count,share\r\n"));
  EXPECT_TRUE(readAll(folder.filePath("legend.svg")).contains("<svg"));
  for (const char* name : {"legend.csv", "legend.svg"})
    EXPECT_TRUE(run.output.contains("Legend written to " + folder.filePath(name))) << run.output.toStdString();
}

// A saved LUT colours the map as OK would, without Tintora: a value outside the stops takes the
// no-data colour, a "None" interval its lower colour, a blend its fraction, and the legend counts them.
TEST(MapLoop, ASavedLutColoursTheMapWithoutTintora) {
  QTemporaryDir folder;
  const QString lut = folder.filePath("classes.lut");
  {
    // The block closes the file, which writes out its buffer before the host opens it.
    QFile file(lut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // No-data magenta; 2 red ("None") up to 2.75, then black to white up to 4 (COLORREF colours).
    file.write(" 16711935,3\r\n 2, 5, 255, 2.75\r\n 2.75, 0, 0, 4\r\n 4, 0, 16777215, 4\r\n");
  }
  const QString png = folder.filePath("map.png"), csv = folder.filePath("legend.csv");
  const HostRun run =
      runHost({"--layer", kLayer, "--key", "name", "--value", "rate", "--lut", lut, "--png", png, "--legend", csv});
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("Coloured by " + lut + ": 5 of 7 objects coloured")) << run.output.toStdString();
  // No "ready" line and no col.tmp: this way through the host neither serves an application nor
  // writes exchange files.
  EXPECT_FALSE(run.output.contains("ready")) << run.output.toStdString();
  EXPECT_FALSE(QFile::exists(folder.filePath("col.tmp")));

  const MapLayer layer = testing::fixtureLayer();
  const QImage image(png);
  MapPicture picture(layer);
  ASSERT_EQ(image.size(), picture.fittedSize(kMapPictureSize));
  const QTransform toImage = picture.renderTransform(image.size());
  // 1.5 lies below the first stop and gets magenta. 2.5 lies in the "None" interval; its 255 is
  // red in a COLORREF, where red is the low byte, and so 0xFF0000 here. 3 is (3 - 2.75) / (4 -
  // 2.75) = 0.2 of the way to white, and 0.2 × 255 = 51 = 0x33 per channel.
  const std::pair<int, int32_t> expected[] = {{0, 0xFF00FF}, {1, 0xFF0000}, {4, 0xFF0000}, {2, 0x333333}};
  for (const auto& [object, colour] : expected) {
    SCOPED_TRACE(object);
    EXPECT_EQ(testing::hostColourAt(image, toImage.map(testing::insidePoint(layer.objects[object]))), colour);
  }
  // 1.5, 2.5 twice, 3 and 4 (f, without shape, still counts): four colours, three objects unvalued.
  const QByteArray table = readAll(csv);
  // The pieces match the neighbouring columns colour and count; the commas at both ends keep a
  // count of 1 from matching 10 or more.
  for (const char* row : {",#ff00ff,1,", ",#ff0000,2,", ",#333333,1,", ",#ffffff,1,"})
    EXPECT_TRUE(table.contains(row)) << row << "\n" << table.toStdString();
}

// No G0, no picture: the host says why and ends with a failure.
TEST(MapLoop, WithoutColoursTheHostSaysWhy) {
  // The painter's mode picks the way it fails: a failed export, an end without an answer, or an
  // answer whose second line cannot be read. In the last case G0 does arrive, so the good first
  // line of lut.tmp must not be enough for a picture.
  const struct {
    QByteArray mode;
    QString said;
  } cases[] = {
      {"fail", "Do HUEPAINT.MBX G-1\nTintora reports that its export failed (G-1); the map keeps its colours"},
      {"cancel", "Tintora ended without sending colours (Cancel, or its window was closed); the map keeps its colours"},
      {"garbage",
       "Do HUEPAINT.MBX G0\nlut.tmp line 2: \"not a colour\" is not a key and a colour; the map keeps its colours"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.constData());
    QTemporaryDir folder;
    const QString png = folder.filePath("map.png");
    const HostRun run = runHost({"--layer", kLayer, "--key", "name", "--value", "rate", "--tintora",
                                 kBin + "/tintora_standin_painter", "--folder", folder.path(), "--png", png},
                                c.mode);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(c.said)) << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(png));
  }
}

// The help, and every refusal with its reason: the command line (2), the layer, the projection or
// the values (1).
TEST(MapLoop, HelpAndRefusalsSayWhy) {
  // The picture path is needed to get past the check that some output is asked for; these cases
  // are refused before a picture would be written.
  const QString painter = kBin + "/tintora_standin_painter", never = QDir::temp().filePath("never.png");
  const QString missing = QString::fromStdString(testing::kMapData) + "/nowhere.shp";
  // The arguments include "map" where it is wanted, since runProgram adds nothing. Texts that end
  // in a colon stop where a reason follows that comes from the system or a library and may differ
  // between machines.
  const struct {
    QStringList args;
    int exitCode;
    QString said;
  } cases[] = {
      {{"--help"}, 0, "usage: tintora-host [--once] [--do-delay MS] NAME...\n"},
      {{"--bogus"}, 2, "tintora-host: unknown option --bogus"},
      {{"map", "--help"}, 0, "  --projection DEF      any PROJ or EPSG definition"},
      {{"map", "--layer", missing, "--key", "a", "--value", "b"}, 1,
       "cannot read " + missing + " as a vector layer: no such file"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--projection", "+proj=nowhere"}, 1,
       "PROJ does not know the projection +proj=nowhere: "},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--size", "5x5"}, 2,
       "--size 5x5: give WIDTHxHEIGHT in pixels, each from 100 to 20000"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--scale", "0"}, 2,
       "--scale 0: give a number from 1 to 8"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--legend", "legend.txt"}, 2,
       "--legend legend.txt: the name should end in .svg, .png or .csv"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--axis", "log"}, 2,
       "--axis log: give linear, log10, symlog:T or power:G (T, G above 0)"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--labels", "sigma"}, 2,
       "--labels sigma: give auto, range, exclusive, integer or data"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--tintora", painter, "--png", "/no/such/dir/m.png"},
       1, "cannot write /no/such/dir/m.png: "},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--lut", "x.lut", "--tintora", painter, "--png", never},
       2, "--lut colours the map without Tintora: --tintora has nothing to run"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--lut", "x.lut", "--png", never, "HUEPAINT.MBX"},
       2, "no application is served on the bus (HUEPAINT.MBX)"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--lut", "x.lut"}, 2,
       "--lut writes the map's files: give --png, --svg or --legend"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--lut", "x.lut", "--value2", "count", "--png", never},
       2, "--lut colours one variable: a map of two makes its own colours"},
      {{"map", "--layer", kLayer, "--key", "name", "--value", "rate", "--lut", missing, "--png", never}, 1,
       "--lut " + missing + ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QTemporaryDir folder;
    // Where a painter is named, its working folder is a temporary one, so a run leaves nothing
    // behind. The option is left out elsewhere, to keep the command line as the case gives it.
    const HostRun run = runProgram(c.args + (c.args.contains("--tintora") ? QStringList{"--folder", folder.path()}
                                                                          : QStringList{}));
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.output.contains(c.said)) << run.output.toStdString();
  }
}

// Outputs that cannot be written, and a picture too large to make, are refused before Tintora starts
// (no exchange files, nothing served), not after the user has pressed OK.
TEST(MapLoop, OutputsThatCannotBeMadeAreRefusedBeforeTintoraStarts) {
  QTemporaryDir folder;
  // An ordinary file, used below as if it were a folder in an output path. It has to exist, as
  // otherwise the reason would be a folder that is not there.
  QFile plainFile(folder.filePath("plain.txt"));
  ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
  plainFile.close();
  const QString readOnly = "/sys";  // refuses a new file even to root, whose permission bits are no bar
  // The third case has a good output before a bad one, so each --legend must be checked and not
  // just the first. Size times scale is 160000 pixels a side: 2.56e10 pixels of 4 bytes are 102.4
  // GB. 1200 dpi is a scale of 12.5, which gives 250000 a side. Paths end with 1, an impossible
  // size with 2.
  const struct {
    QStringList outputs;
    int exitCode;
    QString said;
  } cases[] = {
      {{"--png", "/no/such/dir/m.png"}, 1, "cannot write /no/such/dir/m.png: there is no folder /no/such/dir"},
      {{"--svg", readOnly + "/m.svg"}, 1, "cannot write /sys/m.svg: the folder /sys takes no new file"},
      {{"--legend", folder.filePath("l.csv"), "--legend", readOnly + "/l.png"}, 1, "cannot write /sys/l.png: "},
      {{"--legend", folder.filePath("plain.txt/l.svg")}, 1, "plain.txt is not a folder"},
      {{"--png", folder.path()}, 1, "cannot write " + folder.path() + ": it is a folder"},
      {{"--png", folder.filePath("m.png"), "--size", "20000x20000", "--scale", "8"}, 2,
       "a picture of 20000x20000 at scale 8 is 160000x160000 pixels (102.4 GB), more than this machine can hold"},
      {{"--png", folder.filePath("m.png"), "--size", "20000x20000", "--dpi", "1200"}, 2, "more than this machine can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputs.join(' ').toStdString());
    // Separate from the folder of the outputs, so that a col.tmp found here could only come from
    // the exchange.
    QTemporaryDir program;
    const HostRun run = runHost(QStringList{"--layer", kLayer, "--key", "name", "--value", "rate", "--tintora",
                                            kBin + "/tintora_standin_painter", "--folder", program.path()} +
                                c.outputs);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.output.contains(c.said)) << run.output.toStdString();
    // "ready" is printed once the host serves its application, so its absence, with no col.tmp,
    // shows that the refusal came first.
    EXPECT_FALSE(run.output.contains("ready")) << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(program.filePath("col.tmp")));
  }
}

TEST(MapLoop, BadCommandLinesAreRefused) {
  // Here runHost puts "map" in front. Mistakes in the command line itself end with 2. A
  // well-formed command that fails on what it names, a field the layer lacks or a program that
  // cannot be started, ends with 1.
  const struct {
    QStringList args;
    int exitCode;
    QString said;
  } cases[] = {
      {{"--key", "name", "--value", "rate"}, 2, "--layer and --key are needed"},
      {{"--layer", kLayer, "--key", "name"}, 2, "--value is needed"},
      {{"--layer", kLayer, "--key", "name", "--value", "rate", "--join", "id"}, 2, "--values and --join go together"},
      {{"--layer", kLayer, "--key", "name", "--value", "rate", "--colours"}, 2, "unknown option --colours"},
      {{"--layer", kLayer, "--key", "name", "--value"}, 2, "--value needs a value"},
      {{"--layer", kLayer, "--key", "code", "--value", "rate"}, 1, "has no field code"},
      {{"--layer", kLayer, "--key", "name", "--value", "rate", "--tintora", kBin + "/no-such-program", "--png",
        QDir::temp().filePath("never.png")},
       1,
       "cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const HostRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.output.contains(c.said)) << run.output.toStdString();
  }
}

}  // namespace tintora
