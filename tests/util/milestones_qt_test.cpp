// The milestones a timing script reads from the program's log.
#include "util/milestones_qt.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace tintora {

namespace {

std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  return lines;
}

long long clockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Captures the log while it lives, with the timing category on or off.
class CapturedLog {
 public:
  explicit CapturedLog(bool timingOn) : previous_(qInstallMessageHandler(&CapturedLog::take)) {
    captured().clear();
    QLoggingCategory::setFilterRules(timingOn ? "tintora.timing=true" : "tintora.timing=false");
  }
  ~CapturedLog() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules("");
  }

 private:
  static void take(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::string(context.category) == "tintora.timing") captured().push_back(text.toStdString());
  }
  QtMessageHandler previous_;
};

}  // namespace

// Each milestone is its name and the steady clock's reading, so a script can take spans between
// milestones, and between its own clock and a milestone; the first frame is noted once.
TEST(Milestones, AreNamedWithTheSteadyClockOnlyWhenTheLogIsOn) {
  QtMilestoneLog log;
  ScopedService<MilestoneLog> installed(log);
  {
    CapturedLog capture(true);
    const long long before = clockNow();
    noteMilestone("ok-clicked");
    const long long after = clockNow();
    ASSERT_EQ(captured().size(), 1u);
    std::istringstream line(captured()[0]);
    std::string name;
    long long at = 0;
    line >> name >> at;
    EXPECT_EQ(name, "ok-clicked");
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);

    QWidget window;
    noteFirstFrame(&window, "shown");
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([] { return captured().size() == 2; }, 5000)) << "the first frame was not noted";
    window.update();
    QTest::qWait(50);
    EXPECT_EQ(captured().size(), 2u) << "only the first frame is noted";
    if (captured().size() >= 2) {
      EXPECT_EQ(captured()[1].rfind("shown ", 0), 0u) << captured()[1];
    }
  }
  {
    CapturedLog capture(false);
    noteMilestone("ok-clicked");
    QWidget window;
    noteFirstFrame(&window, "shown");
    window.show();
    QTest::qWait(50);
    EXPECT_TRUE(captured().empty()) << "the log is off unless the logging rules turn it on";
  }
}

}  // namespace tintora
