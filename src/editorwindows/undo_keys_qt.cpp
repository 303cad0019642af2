#include "editorwindows/undo_keys_qt.h"

#include <QKeyEvent>
#include <QWidget>

#include "editor/editor_view.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// -1 for the undo keys, 1 for the redo keys, else 0.
int undoStep(const QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) return -1;
  const QKeyCombination keys = event->keyCombination();
  if (event->matches(QKeySequence::Redo) || keys == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
      keys == QKeyCombination(Qt::CTRL, Qt::Key_Y))
    return 1;
  return 0;
}

// On the window alone: a key its children leave unclaimed passes the window on its way up.
class UndoKeys : public QObject {
 public:
  UndoKeys(QWidget* window, UndoCommand& undo) : QObject(window), undo_(undo) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    const int step = key ? undoStep(static_cast<QKeyEvent*>(event)) : 0;
    if (step == 0) return QObject::eventFilter(watched, event);
    // Claimed as an override, the key comes back as a press.
    if (event->type() == QEvent::KeyPress) runGuarded([&] { step < 0 ? undo_.undo() : undo_.redo(); });
    event->accept();
    return true;
  }

 private:
  UndoCommand& undo_;
};
}  // namespace

void takeUndoKeys(QWidget* window, UndoCommand& undo) {
  window->installEventFilter(new UndoKeys(window, undo));
}

}  // namespace tintora
