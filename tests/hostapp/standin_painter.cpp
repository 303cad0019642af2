// A program in Tintora's place for the map host's tests. Run from the program folder, it does what
// TINTORA_TEST_MODE says:
//   point   rewrites lut.tmp as "key,colour" with a point as decimal separator, then calls Do G0
//   comma   the same with a comma as decimal separator ("17,00,16711680,00")
//   garbage writes a second line that is not a key and a colour, then calls Do G0
//   fail    calls Do G-1
//   cancel  ends without a call
// Each value gets a colour of its own (colourOf).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>

#include "host/automation.h"
#include "host/automation_dbus.h"
#include "util/numbers.h"

namespace {

int32_t colourOf(double value) {
  return int32_t((uint32_t(std::lround(value * 1000)) * 2654435761u) & 0xFFFFFF);
}

bool rewrite(const QString& path, char separator, bool garbage) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray out;
  for (const QByteArray& line : in.readAll().split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split(',');
    if (fields.size() != 2) continue;
    out += tintora::formatFixed(fields[1].toDouble(), separator) + ',' +
           tintora::formatFixed(colourOf(fields[0].toDouble()), separator) + "\r\n";
    if (garbage) out += "not a colour\r\n";
    garbage = false;
  }
  in.close();
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

void call(const std::string& command) {
  tintora::DBusHostAutomation automation;
  auto host = automation.attachToRunning(tintora::kHostProgId);
  host->forEachInCollection("MBApplications", [&](tintora::AutomationObject& application) {
    if (QString::fromStdString(application.getTextProperty("Name")).toUpper() != tintora::kCompanionName) return true;
    application.callWithText("Do", command);
    return false;
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray mode = qgetenv("TINTORA_TEST_MODE");
  const QString lut = QDir(QCoreApplication::applicationDirPath()).filePath("lut.tmp");
  try {
    if (mode == "cancel") return 0;
    if (mode == "fail") {
      call("G-1");
      return 0;
    }
    if (!rewrite(lut, mode == "comma" ? ',' : '.', mode == "garbage")) return 3;
    call("G0");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "standin painter: %s\n", e.what());
    return 4;
  }
  return 0;
}
