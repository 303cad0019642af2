#include "host/automation_dbus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/automation.h"
#include "host/silent_host_question_qt.h"
#include "host/startup_model.h"
#include "host/startup_window.h"
#include "support/build_paths.h"
#include "support/fakes.h"
#include "util/misc_files.h"
#include "util/native_path.h"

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
  // The host goes away at once, as a GIS that crashes does.
  void kill() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  // The commands received so far, one "Do NAME COMMAND" line each.
  QStringList received() {
    if (!process_.canReadLine()) process_.waitForReadyRead(300);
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
  for (const bool ahead : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.names.join(' ').toStdString() + (ahead ? ", searched ahead" : ""));
      StandIn host(c.names);
      ASSERT_TRUE(host.ready());
      const std::unique_ptr<CompanionSearch> search = ahead ? SearchForCompanion() : nullptr;
      ASSERT_EQ(search != nullptr, ahead);
      EXPECT_TRUE(NotifyHost(c.status, search.get()));
      EXPECT_EQ(host.received(), c.received);
      EXPECT_TRUE(env.messages.shown.empty());
    }
}

TEST_F(DBusAutomation, NoCompanionOrNoHostIsReported) {
  for (const bool ahead : {false, true})
    for (bool hostRunning : {true, false}) {
      SCOPED_TRACE(std::string(hostRunning ? "names with text around" : "no host") + (ahead ? ", searched ahead" : ""));
      std::unique_ptr<StandIn> host;
      if (hostRunning) {
        host = std::make_unique<StandIn>(QStringList{"xHUEPAINT.MBX", "HUEPAINT.MBX.bak"});
        ASSERT_TRUE(host->ready());
      }
      env.messages.shown.clear();
      const std::unique_ptr<CompanionSearch> search = ahead ? SearchForCompanion() : nullptr;
      EXPECT_FALSE(NotifyHost(0, search.get()));
      ASSERT_EQ(env.messages.shown.size(), 1u);
      EXPECT_EQ(env.messages.shown[0].text, "Unable to find MapInfo application running");
      EXPECT_EQ(env.messages.shown[0].title, "Problem");
      if (host) {
        EXPECT_TRUE(host->received().isEmpty());
      }
    }
}

// A host that takes its time over Do: the windows keep repainting while the program waits, the
// pointer says it waits (once the call has waited a while), and the command counts as delivered.
TEST_F(DBusAutomation, ASlowHostKeepsTheWindowResponsive) {
  StandIn host({"--do-delay", "1500", "HUEPAINT.MBX"});
  ASSERT_TRUE(host.ready());
  bool ticked = false, waitPointer = false, earlyPointer = true;
  QTimer::singleShot(100, [&] { earlyPointer = QGuiApplication::overrideCursor() != nullptr; });
  QTimer::singleShot(300, [&] {
    ticked = true;
    waitPointer = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  EXPECT_TRUE(NotifyHost(0));
  EXPECT_TRUE(ticked) << "the event loop must run while the host works";
  EXPECT_FALSE(earlyPointer) << "the wait pointer shows only once a call has waited 200 ms";
  EXPECT_TRUE(waitPointer);
  EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the pointer is back once the call is over";
  EXPECT_TRUE(env.messages.shown.empty());
  EXPECT_EQ(host.received(), QStringList{"Do HUEPAINT.MBX G0"});
}

// Past the wait for an answer the host is still there: it has the command, so no message. A host
// that leaves the bus while it holds the command did not take it: the message.
TEST_F(DBusAutomation, OnlyAHostThatIsGoneIsReportedAfterAnUnansweredCommand) {
  DBusHostAutomation shortWait(500);
  ScopedService<HostAutomation> shortScope(shortWait);
  {
    StandIn host({"--do-delay", "3000", "HUEPAINT.MBX"});
    ASSERT_TRUE(host.ready());
    EXPECT_TRUE(NotifyHost(0));
    EXPECT_TRUE(env.messages.shown.empty());
  }
  StandIn host({"--do-delay", "60000", "HUEPAINT.MBX"});
  ASSERT_TRUE(host.ready());
  QTimer::singleShot(200, [&] { host.kill(); });
  EXPECT_FALSE(NotifyHost(-1));
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, "Unable to find MapInfo application running");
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

// A lut.tmp that cannot be written after the host's search has begun: the report, then the host is
// asked afresh and told G-1; last.lut keeps the last complete export's LUT.
TEST_F(DBusAutomation, AnExportThatFailsAfterTheSearchBeganStillTellsTheHost) {
  StandIn host({"HUEPAINT.MBX"});
  ASSERT_TRUE(host.ready());
  env.write("col.tmp", "0,1\r\n50,2\r\n100,3\r\n");
  env.write("lut.tmp", "50,5\r\n100,3\r\n");
  std::filesystem::create_directories(nativePath(env.file("myLuts")));
  env.write("myLuts/last.lut", "kept");
  // Every name the export's temporary file may take is planted; last.lut's own draw lands in myLuts.
  std::vector<std::uint64_t> draws;
  for (std::uint64_t draw = 1; draw <= 201; ++draw) {
    draws.push_back(draw);
    std::filesystem::create_directory(nativePath(temporaryPathFor(env.file("lut.tmp"), draw)));
  }
  MILut model;
  model.Form_Load();
  queueTemporaryDraws(draws);
  model.LUTCtl1().editor().OK_Click();
  queueTemporaryDraws({});
  EXPECT_EQ(env.read("lut.tmp"), "50,5\r\n100,3\r\n");
  EXPECT_EQ(env.read("myLuts/last.lut"), "kept");
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].title, "AppendToTextFile");
  EXPECT_EQ(host.received(), QStringList{"Do HUEPAINT.MBX G-1"});
  EXPECT_EQ(env.exit.status, kExitFailed);
}

namespace {

// Answers the question about a silent host from a list (keep waiting once the list runs out) and
// notes how long the command had waited each time it was asked.
class ScriptedQuestion : public SilentHostQuestion {
 public:
  explicit ScriptedQuestion(std::vector<bool> answers) : answers_(std::move(answers)) {}
  bool keepWaiting(int waitedMs, const std::function<bool()>&) override {
    asked.push_back(waitedMs);
    pointerWhileAsked.push_back(QGuiApplication::overrideCursor() != nullptr);
    return asked.size() > answers_.size() || answers_[asked.size() - 1];
  }
  std::vector<int> asked;
  std::vector<bool> pointerWhileAsked;

 private:
  std::vector<bool> answers_;
};

}  // namespace

// A host silent for longer than the patience: the user is asked, again after each further period,
// with the plain pointer; a stop ends the wait at once, with no message about a missing host.
TEST_F(DBusAutomation, ASilentHostIsAskedAboutUntilItAnswersOrTheUserStops) {
  const struct {
    const char* what;
    const char* doDelay;
    std::vector<bool> answers;
    bool delivered;
    std::size_t minAsked, maxAsked;
  } cases[] = {
      {"stopped at the first question", "60000", {false}, false, 1, 1},
      {"stopped at the second question", "60000", {true, false}, false, 2, 2},
      {"kept waiting until the host answered", "1300", {}, true, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DBusHostAutomation patient(DBusHostAutomation::kCommandTimeoutMs, 400);
    ScopedService<HostAutomation> patientScope(patient);
    ScriptedQuestion question(c.answers);
    ScopedService<SilentHostQuestion> questionScope(question);
    StandIn host({"--do-delay", c.doDelay, "HUEPAINT.MBX"});
    ASSERT_TRUE(host.ready());
    env.messages.shown.clear();
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(NotifyHost(0), c.delivered);
    EXPECT_LT(took.elapsed(), 5000) << "a stop ends the wait at once";
    EXPECT_TRUE(env.messages.shown.empty());
    ASSERT_GE(question.asked.size(), c.minAsked);
    ASSERT_LE(question.asked.size(), c.maxAsked);
    for (std::size_t k = 0; k < question.asked.size(); ++k) {
      EXPECT_GE(question.asked[k], 400 * static_cast<int>(k + 1) - 20);
      EXPECT_FALSE(question.pointerWhileAsked[k]) << "the wait pointer is off while the user is asked";
    }
    EXPECT_EQ(host.received(), QStringList{"Do HUEPAINT.MBX G0"});
  }
}

// The real question, after OK in the real editor: owned by the editor, "Keep waiting" the default.
// Stop ends the program with 2 and the colours written; a host that answers meanwhile takes the
// question away, and the program ends with 0.
TEST_F(DBusAutomation, TheSilentHostQuestionInTheEditor) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "the host answers while the question is open");
    testing::FakeServices road;
    DBusHostAutomation patient(DBusHostAutomation::kCommandTimeoutMs, 300);
    ScopedService<HostAutomation> patientScope(patient);
    QtSilentHostQuestion question;
    ScopedService<SilentHostQuestion> questionScope(question);
    StandIn host({"--do-delay", stop ? "60000" : "1500", "HUEPAINT.MBX"});
    ASSERT_TRUE(host.ready());
    road.write("col.tmp", "0,1\r\n50,2\r\n100,3\r\n");
    road.write("lut.tmp", "50,5\r\n100,3\r\n");
    MILut model;
    StartupWindow window(model);
    QWidget* editor = nullptr;
    QMessageBox* seen = nullptr;
    bool ownedByEditor = false, keepIsDefault = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "lut" && top->isVisible()) editor = top;
      if (!editor) return;
      editor->activateWindow();
      editor->findChild<QPushButton*>("OK")->click();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (!box || box->objectName() != "silentHost" || !box->isVisible() || seen == box) continue;
        seen = box;
        ownedByEditor = editor && box->parentWidget() == editor;
        keepIsDefault = box->defaultButton() == box->findChild<QPushButton*>("keepWaiting");
        if (stop) box->findChild<QPushButton*>("stopWaiting")->click();
      }
    });
    poll.start(20);
    window.load();
    poll.stop();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(seen, nullptr) << "no question about the silent host";
    EXPECT_TRUE(ownedByEditor);
    EXPECT_TRUE(keepIsDefault);
    EXPECT_EQ(road.read("lut.tmp"), "5.00,8421504.00\r\n3.00,16777215.00\r\n");
    EXPECT_TRUE(road.messages.shown.empty());
    EXPECT_EQ(road.exit.ends, 1);
    EXPECT_EQ(road.exit.status, stop ? kExitHostMissing : kExitDone);
  }
}

namespace {

namespace fs = std::filesystem;

const char* kPlantedPlugin = TINTORA_PLANTED_PLUGIN;

// A copy of the program alone in a folder, as the host installs it, started as the host starts it.
class ProgramCopy {
 public:
  ProgramCopy(const std::string& folder) : folder_(folder) {
    fs::create_directories(nativePath(folder));
    fs::copy_file(nativePath(kBin.toStdString() + "/tintora"), nativePath(folder + "/tintora"));
    // QProcess takes a program's path as text, which a folder name need not be: start it through a
    // link with a plain name (the program still finds its folder through the link).
    launcher_ = QString::fromStdString(folder_.substr(0, folder_.rfind('/')) + "/launch-" +
                                       std::to_string(std::hash<std::string>()(folder_)));
    fs::create_symlink(nativePath(folder + "/tintora"), nativePath(launcher_.toStdString()));
  }
  // Starts the program, waits until it ends or `patience` ms have passed, and stops it then.
  // True when it ended by itself; its exit code is then in `exitCode`.
  bool endsWithin(int patience, const QProcessEnvironment& environment, const QStringList& arguments = {}) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(launcher_, arguments);
    if (!program.waitForStarted(10000)) return false;
    const bool ended = program.waitForFinished(patience);
    if (!ended) {
      program.kill();
      program.waitForFinished(5000);
    }
    exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    stderrText = program.readAllStandardError().toStdString();
    return ended;
  }
  // Starts the program and waits until its editor is on the screen, then stops it. True when the editor
  // appeared (within 20 s) before the program ended. Qt's accessibility log names each window it shows,
  // which the offscreen platform gives no other way to see from outside.
  bool showsItsEditor(QProcessEnvironment environment, const QStringList& arguments = {}) {
    environment.insert("QT_LOGGING_RULES", "qt.accessibility.cache.debug=true");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(launcher_, arguments);
    if (!program.waitForStarted(10000)) return false;
    QElapsedTimer waited;
    waited.start();
    QByteArray log;
    bool shown = false;
    while (!shown && program.state() == QProcess::Running && waited.elapsed() < 20000) {
      program.waitForReadyRead(100);
      log += program.readAllStandardError();
      shown = log.contains("name=\"Palettina\"");
    }
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(5000);
    stderrText = log.toStdString();
    return shown && running;
  }
  int exitCode = -1;
  std::string stderrText;

 private:
  std::string folder_;
  QString launcher_;
};

QProcessEnvironment offscreen() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

// Without col.tmp the program ends at once showing nothing; with one it shows the editor and waits
// for the user (it is stopped once the editor is up).
void expectTheDesignedStart(ProgramCopy& copy, const std::string& folder, const QProcessEnvironment& environment,
                            const QStringList& arguments = {}) {
  EXPECT_TRUE(copy.endsWithin(20000, environment, arguments)) << copy.stderrText;
  EXPECT_EQ(copy.exitCode, kExitFailed) << copy.stderrText;  // it did nothing
  std::ofstream(nativePath(folder + "/col.tmp")) << "0,1\r\n50,2\r\n100,3\r\n";
  EXPECT_TRUE(copy.showsItsEditor(environment, arguments))
      << "with a col.tmp the editor shows and stays up until the user leaves it: " << copy.stderrText;
  fs::remove(nativePath(folder + "/col.tmp"));
}

}  // namespace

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

// The program folder's name need not be text: bytes that are not UTF-8 name it just as well.
TEST(Program, StartsInAFolderOutsideTheCodePage) {
  testing::FakeServices env;
  const std::string folder = env.file(testing::kOddFolderName);
  ProgramCopy copy(folder);
  expectTheDesignedStart(copy, folder, offscreen());
}

// The program folder is the host's exchange folder: no qt.conf, plugin folder or plugin path planted
// there (or handed over in the environment or on the command line) makes Qt load code from it.
TEST(Program, NothingPlantedInItsFolderIsLoaded) {
  const struct Case {
    const char* name;
    const char* qtConf;        // written beside the program unless null
    const char* pluginFolder;  // where the planted platform plugin goes, under the program folder
    const char* variable;      // an environment variable set to a folder under the program folder
    const char* value;
    const char* argument;  // a command-line option given a folder under the program folder
  } cases[] = {
      {"qt.conf naming a plugin folder", "[Paths]\nPrefix=.\nPlugins=plugins\n", "plugins/platforms", nullptr, nullptr,
       nullptr},
      {"qt.conf naming the plugin folder elsewhere", "[Paths]\nPlugins=/nonexistent\n", "plugins/platforms", nullptr,
       nullptr, nullptr},
      {"platform plugins beside the program", nullptr, "platforms", nullptr, nullptr, nullptr},
      {"plugin path in the environment", nullptr, "plugins/platforms", "QT_PLUGIN_PATH", "plugins", nullptr},
      {"platform plugin path in the environment", nullptr, "plugins/platforms", "QT_QPA_PLATFORM_PLUGIN_PATH",
       "plugins/platforms", nullptr},
      {"platform plugin path on the command line", nullptr, "plugins/platforms", nullptr, nullptr,
       "-platformpluginpath"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeServices env;
    const std::string folder = env.file("program");
    ProgramCopy copy(folder);
    if (c.qtConf) std::ofstream(folder + "/qt.conf") << c.qtConf;
    fs::create_directories(folder + "/" + c.pluginFolder);
    fs::copy_file(kPlantedPlugin, folder + "/" + c.pluginFolder + "/libplanted.so");
    QProcessEnvironment environment = offscreen();
    // The planted platform first: a program that finds it loads it, then falls back to offscreen.
    environment.insert("QT_QPA_PLATFORM", "planted;offscreen");
    const std::string mark = env.file("planted-code-ran");
    environment.insert("TINTORA_PLANTED_MARK", QString::fromStdString(mark));
    if (c.variable) environment.insert(c.variable, QString::fromStdString(folder + "/" + c.value));
    QStringList arguments;
    if (c.argument) arguments << c.argument << QString::fromStdString(folder + "/" + c.pluginFolder);
    expectTheDesignedStart(copy, folder, environment, arguments);
    EXPECT_FALSE(fs::exists(mark)) << "the planted plugin was loaded";
  }
}

}  // namespace tintora
