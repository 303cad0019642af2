#pragma once

#include "util/services.h"

class QWidget;

namespace tintora {

// Milestones as lines "tintora.timing: WHAT NS" on the log category tintora.timing, NS the steady
// clock's reading in nanoseconds (the monotonic clock a timing script reads too). The category is
// off unless Qt's logging rules turn it on (QT_LOGGING_RULES="tintora.timing=true"), and then a
// milestone costs one check.
class QtMilestoneLog : public MilestoneLog {
 public:
  void note(const char* what) override;
};

// Notes WHAT once, when the first frame of window (a top-level widget) has been painted and sent to
// the screen.
void noteFirstFrame(QWidget* window, const char* what);

}  // namespace tintora
