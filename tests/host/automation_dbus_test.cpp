#include "host/automation_dbus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "host/automation.h"
#include "host/startup_model.h"
#include "host/startup_window.h"
#include "support/fakes.h"

namespace tintora {

namespace {

const QString kBin = TINTORA_BIN_DIR;

// The host stand-in serving the given application names on this test's private bus.
class StandIn {
 public:
  explicit StandIn(const QStringList& names) {
    process_.setProgram(kBin + "/tintora-host");
    process_.setArguments(names);
    process_.start();
    ready_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
  }
  ~StandIn() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool ready() const { return ready_; }
  // The commands received so far, one "Do NAME COMMAND" line each.
  QStringList received() {
    process_.waitForReadyRead(300);
    while (process_.canReadLine()) lines_ << QString::fromLocal8Bit(process_.readLine().trimmed());
    return lines_;
  }

 private:
  QProcess process_;
  bool ready_ = false;
  QStringList lines_;
};

class DBusAutomation : public ::testing::Test {
 protected:
  testing::FakeServices env;
  DBusHostAutomation automation;
  ScopedService<HostAutomation> scope{automation};
};

}  // namespace

TEST_F(DBusAutomation, TheCompanionReceivesTheStatus) {
  const struct {
    QStringList names;
    int status;
    QStringList received;
  } cases[] = {
      {{"OTHER.MBX", "HUEPAINT.MBX"}, 0, {"Do HUEPAINT.MBX G0"}},
      {{"huepaint.mbx"}, -1, {"Do huepaint.mbx G-1"}},
      {{"HuePaint.Mbx", "HUEPAINT.MBX"}, 0, {"Do HuePaint.Mbx G0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(' ').toStdString());
    StandIn host(c.names);
    ASSERT_TRUE(host.ready());
    EXPECT_TRUE(NotifyHost(c.status));
    EXPECT_EQ(host.received(), c.received);
    EXPECT_TRUE(env.messages.shown.empty());
  }
}

TEST_F(DBusAutomation, NoCompanionOrNoHostIsReported) {
  for (bool hostRunning : {true, false}) {
    SCOPED_TRACE(hostRunning ? "names with text around" : "no host");
    std::unique_ptr<StandIn> host;
    if (hostRunning) {
      host = std::make_unique<StandIn>(QStringList{"xHUEPAINT.MBX", "HUEPAINT.MBX.bak"});
      ASSERT_TRUE(host->ready());
    }
    env.messages.shown.clear();
    EXPECT_FALSE(NotifyHost(0));
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].text, "Unable to find MapInfo application running");
    EXPECT_EQ(env.messages.shown[0].title, "Problem");
    if (host) {
      EXPECT_TRUE(host->received().isEmpty());
    }
  }
}

// The whole road in the real windows: start-up, OK in the editor, lut.tmp rewritten, G0 on the bus.
TEST_F(DBusAutomation, OkInTheEditorReachesTheHost) {
  StandIn host({"HUEPAINT.MBX"});
  ASSERT_TRUE(host.ready());
  env.write("col.tmp", "0,1\r\n50,2\r\n100,3\r\n");
  env.write("lut.tmp", "50,5\r\n100,3\r\n");
  MILut model;
  StartupWindow window(model);
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "lut" && top->isVisible())
        if (auto* ok = top->findChild<QPushButton*>("OK")) ok->click();
  });
  window.load();
  EXPECT_EQ(env.read("lut.tmp"), "5.00,8421504.00\r\n3.00,16777215.00\r\n");
  EXPECT_EQ(host.received(), QStringList{"Do HUEPAINT.MBX G0"});
  EXPECT_EQ(env.exit.ends, 1);
  EXPECT_EQ(env.exit.status, kExitDone);
}

// The program copied alone into a folder without col.tmp ends at once, showing nothing, and says
// that it did nothing.
TEST(Program, EndsAtOnceWithoutAValuesFile) {
  testing::FakeServices env;
  const QString copy = QString::fromStdString(env.file("tintora"));
  ASSERT_TRUE(QFile::copy(kBin + "/tintora", copy));
  QProcess program;
  program.start(copy, {});
  ASSERT_TRUE(program.waitForFinished(20000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), kExitFailed);
}

}  // namespace tintora
