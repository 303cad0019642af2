#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tintora::testing {

// Runs `action` on the modal window of type W named `name` as soon as it is the active one, so a test
// can answer a dialog that its own click opened and waits in.
template <class W>
void whenModal(const QString& name, std::function<void(W&)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window || window->objectName() != name) return;
    timer->stop();
    timer->deleteLater();
    action(*window);
  });
  timer->start();
}

inline void clickButton(QMessageBox& box, QMessageBox::StandardButton which) {
  QAbstractButton* button = box.button(which);
  ASSERT_NE(button, nullptr) << "the question has no such button";
  QTest::mouseClick(button, Qt::LeftButton);
}

inline void typeName(QFileDialog& dialog, const QString& name) {
  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr) << "Qt's file dialog has no name box";
  edit->clear();
  QTest::keyClicks(edit, name);
}

inline void pressReturn(QFileDialog& dialog) {
  QTest::keyClick(dialog.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
}

}  // namespace tintora::testing
