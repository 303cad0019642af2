#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapp/map_layer.h"

namespace tintora {

class HostStandIn;

// One host session with Tintora over a layer: serves the automation names on the session bus, and for
// every run writes col.tmp and lut.tmp into the program folder, starts Tintora from there and waits
// for its call. `finished` is emitted once per run.
class TintoraRun : public QObject {
  Q_OBJECT
 public:
  struct Setup {
    QString program;    // the Tintora program to run
    QString folder;     // copy the program here and run the copy; empty: run it where it is
    QStringList names;  // the companion applications served on the bus
  };
  struct Outcome {
    enum Kind { Coloured, Failed, EndedWithoutCall, BadExchange, NotStarted };
    Kind kind = NotStarted;
    QString message;               // what happened, for the user
    std::vector<int32_t> colours;  // per object, when Coloured
  };

  TintoraRun(Setup setup, const MapLayer& layer, QObject* parent = nullptr);
  ~TintoraRun() override;

  // Registers the names on the session bus; false (and the reason) when there is no bus or the host's
  // name is taken.
  bool serve(QString& error);
  // Starts a run. Unless it returns false (with the reason in `error`), `finished` follows.
  bool start(QString& error);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  QString programFolder() const;

 signals:
  // Every command received on the bus, as "Do NAME COMMAND".
  void commandReceived(const QString& line);
  void finished(const tintora::TintoraRun::Outcome& outcome);

 private:
  void received(const QString& name, const QString& command);
  void ended();
  void finish(Outcome outcome);

  Setup setup_;
  const MapLayer& layer_;
  std::unique_ptr<HostStandIn> host_;
  QProcess process_;
  bool answered_ = true;
};

}  // namespace tintora
