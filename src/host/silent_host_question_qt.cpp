/*
 * Asks in a modal box whether to go on waiting for the host, while a timer checks if the answer
 * has come and closes the box when it has. Only Stop gives false.
 */
#include "host/silent_host_question_qt.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "util/services.h"
#include "util/services_qt.h"

namespace tintora {

namespace {
// How often the open question looks whether the host has answered meanwhile.
constexpr int kAnsweredPollMs = 100;
}  // namespace

bool QtSilentHostQuestion::keepWaiting(int waitedMs, const std::function<bool()>& answered) {
  // An answer that is already there needs no box.
  if (answered()) return true;
  QWidget* owner = activeProgramWindow();
  QMessageBox box(owner);
  box.setObjectName("silentHost");
  // A plain box could open hidden behind a stay-on-top owner while blocking its input.
  if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(kProgramTitle);
  box.setIcon(QMessageBox::Warning);
  // Rounds to the nearest second: 7400 ms shows 7, 7600 ms shows 8.
  box.setText(QString("MapInfo has not answered for %1 seconds.").arg((waitedMs + 500) / 1000));
  box.setInformativeText(
      "The colours are written to lut.tmp. Keep waiting for MapInfo, or stop Tintora now and leave lut.tmp "
      "as it is written.");
  QPushButton* keep = box.addButton("&Keep waiting", QMessageBox::AcceptRole);
  keep->setObjectName("keepWaiting");
  QPushButton* stop = box.addButton("&Stop", QMessageBox::RejectRole);
  stop->setObjectName("stopWaiting");
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &box, [&] {
    if (answered()) box.done(QMessageBox::Accepted);
  });
  poll.start(kAnsweredPollMs);
  box.exec();
  // When the timer closes the box no button was clicked, so testing against Stop counts that as
  // going on.
  return box.clickedButton() != stop;
}

}  // namespace tintora
