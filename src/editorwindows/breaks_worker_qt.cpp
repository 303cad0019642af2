#include "editorwindows/breaks_worker_qt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace tintora {

void extendBreaksAway(std::unique_ptr<NaturalBreaksTable> table, int most, QObject* receiver,
                      std::function<void(std::unique_ptr<NaturalBreaksTable>)> done) {
  QPointer<QObject> alive(receiver);
  // Shared, so that a functor dropped unrun still frees the table.
  auto held = std::make_shared<std::unique_ptr<NaturalBreaksTable>>(std::move(table));
  QThreadPool::globalInstance()->start([alive, held, most, done = std::move(done)] {
    try {
      (*held)->extendTo(most);
    } catch (...) {  // out of memory: the table goes, and a fresh one is made when asked again
      held->reset();
    }
    QMetaObject::invokeMethod(
        qApp,
        [alive, held, done] {
          if (alive) done(std::move(*held));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tintora
