#include "util/services_qt.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "util/bridge_qt.h"
#include "util/milestones_qt.h"
#include "util/native_path.h"

namespace tintora {

QWidget* activeProgramWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return QApplication::activeModalWidget();
}

MessageResult QtMessageService::show(const std::string& text, const std::string& title, MessageButtons buttons,
                                     MessageIcon icon) {
  // Owned by the window the user works in, so it opens above it, even above one kept on top.
  QWidget* owner = activeProgramWindow();
  QMessageBox box(owner);
  if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowTitle(qText(title.empty() ? kProgramTitle : title));
  box.setText(qText(text));
  box.setIcon(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);
  if (buttons == MessageButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  return box.exec() == QMessageBox::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

void QtProgramExit::endProgram(int exitStatus) {
  // The program ends at once: no window is closed and no further event runs.
  noteMilestone("end");
  std::fflush(nullptr);
  std::_Exit(exitStatus);
}

std::string QtProgramFolder::path() const {
  // Asked of the system, not of Qt: a QString cannot hold every name a folder may have (bytes that
  // are not UTF-8 on Linux), and the local 8-bit code page holds even fewer.
  const std::string folder = executableFolder();
  if (!folder.empty()) return folder;
  return pathText(nativePath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString()));
}

char QtDecimalSeparator::separator() const {
  const QString point = QLocale::system().decimalPoint();
  return point.isEmpty() ? '.' : point.at(0).toLatin1();
}

void QtTopmostPlacement::setTopmost(WindowRef window, bool onTop) {
  auto* widget = static_cast<QWidget*>(window);
  if (!widget) return;
  const bool visible = widget->isVisible();
  widget->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible) widget->show();  // changing a window's flags hides it
}

void installQtServices() {
  static QtMessageService messages;
  static QtProgramExit exit;
  static QtProgramFolder folder;
  static QtDecimalSeparator separator;
  static QtTopmostPlacement topmost;
  static QtMilestoneLog milestones;
  install<MessageService>(&messages);
  install<ProgramExit>(&exit);
  install<ProgramFolder>(&folder);
  install<DecimalSeparator>(&separator);
  install<TopmostPlacement>(&topmost);
  install<MilestoneLog>(&milestones);
}

}  // namespace tintora
