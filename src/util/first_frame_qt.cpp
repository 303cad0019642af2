#include "util/first_frame_qt.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace tintora {

namespace {

// A window's first paint runs inside the event that exposed it, and the frame goes to the screen at
// the end of that event: a zero timer started at the paint fires after it.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QObject* watched, std::function<void()> then) : QObject(watched), then_(std::move(then)) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isWindow()) {
      seen_ = true;
      parent()->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        then_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> then_;
  bool seen_ = false;
};

}  // namespace

void afterFirstFrame(QObject* watched, std::function<void()> then) {
  watched->installEventFilter(new FirstFrameWatch(watched, std::move(then)));
}

}  // namespace tintora
