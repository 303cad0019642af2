// The message boxes of the program as Qt shows them.
#include "util/services_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace tintora {

// A box is owned by the window the user works in and kept above it, also when Qt knows no active
// window (as right after a system dialog): then the modal window on top owns it.
TEST(MessageBoxes, AreOwnedByTheWindowTheUserWorksInAndAboveIt) {
  QWidget window;
  window.setWindowModality(Qt::ApplicationModal);
  window.setWindowFlag(Qt::WindowStaysOnTopHint);
  window.show();
  QWidget* owner = nullptr;
  bool onTop = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      owner = box->parentWidget();
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->done(QMessageBox::Ok);
    }
  });
  QtMessageService messages;
  EXPECT_EQ(messages.show("Text", "Title", MessageButtons::Ok, MessageIcon::None), MessageResult::Ok);
  EXPECT_EQ(owner, &window) << "the box must be owned by the modal window on top";
  EXPECT_TRUE(onTop) << "a box owned by a window kept on top must be kept on top too";
}

}  // namespace tintora
