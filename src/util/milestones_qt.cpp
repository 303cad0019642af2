#include "util/milestones_qt.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace tintora {

namespace {

Q_LOGGING_CATEGORY(timingLog, "tintora.timing", QtWarningMsg)

// The window's first paint runs inside the event that exposed it, and the frame goes to the screen
// at the end of that event: a zero timer started at the paint fires after it.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget* window, const char* what) : QObject(window), what_(what) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, this, [this] {
        noteMilestone(what_);
        deleteLater();
      });
    }
    return false;
  }

 private:
  const char* what_;
  bool seen_ = false;
};

}  // namespace

void QtMilestoneLog::note(const char* what) {
  if (!timingLog().isDebugEnabled()) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  qCDebug(timingLog, "%s %lld", what,
          static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void noteFirstFrame(QWidget* window, const char* what) {
  if (!timingLog().isDebugEnabled()) return;
  window->installEventFilter(new FirstFrameWatch(window, what));
}

}  // namespace tintora
