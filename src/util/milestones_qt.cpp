/*
 * Logs named steady-clock readings, for events and for a window's first frame, and does no more
 * than one check while debug output for the category is off.
 */
#include "util/milestones_qt.h"

#include <QLoggingCategory>
#include <QWidget>
#include <chrono>

#include "util/first_frame_qt.h"

namespace tintora {

namespace {

Q_LOGGING_CATEGORY(timingLog, "tintora.timing", QtWarningMsg)

}  // namespace

void QtMilestoneLog::note(const char* what) {
  if (!timingLog().isDebugEnabled()) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  qCDebug(timingLog, "%s %lld", what,
          static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void noteFirstFrame(QWidget* window, const char* what) {
  // The lambda keeps the bare pointer, so the text must still exist when the frame arrives.
  if (timingLog().isDebugEnabled()) afterFirstFrame(window, [what] { noteMilestone(what); });
}

}  // namespace tintora
