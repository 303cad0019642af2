/*
 * Runs an external program over a map layer and turns its answer into one outcome per run. A run
 * writes two exchange files and launches the program; the answer comes either as a command on the
 * session bus, handled in received(), or as the process ending, handled in ended(). Both paths
 * share answered_, which finish() sets, so whichever comes first settles the run and the other is
 * ignored.
 */
#include "hostapp/tintora_run_dbus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "hostapp/host_standin_dbus.h"
#include "hostapp/map_exchange.h"

namespace tintora {

namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed write
// leaves the earlier file as it was.
bool writeFile(const QString& path, const std::string& bytes, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
      !file.commit()) {
    error = "cannot write " + path + ": " + file.errorString();
    return false;
  }
  return true;
}

}  // namespace

// The layer is kept by reference and read again when colours arrive, so it must outlive this
// object.
TintoraRun::TintoraRun(Setup setup, const MapLayer& layer, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), layer_(layer) {
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  connect(&process_, &QProcess::finished, this, [this] { ended(); });
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // A failed start emits no finished signal, so it is passed on here; a crash emits both signals
    // and must reach ended() only once.
    if (error == QProcess::FailedToStart) ended();
  });
}

TintoraRun::~TintoraRun() {
  // Disconnected before the kill, so that ending the process here does not emit an outcome from a
  // half-destroyed object.
  process_.disconnect(this);
  if (running()) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}

QString TintoraRun::programFolder() const {
  return setup_.folder.isEmpty() ? QFileInfo(setup_.program).absolutePath() : QDir(setup_.folder).absolutePath();
}

bool TintoraRun::serve(QString& error) {
  host_ = std::make_unique<HostStandIn>(
      setup_.names, [this](const QString& name, const QString& command) { received(name, command); });
  if (host_->start()) return true;
  host_.reset();
  error = "cannot serve MapInfo.Application on the session bus (no bus, or another host holds the name)";
  return false;
}

bool TintoraRun::start(QString& error) {
  // After its call Tintora ends at once; a run asked for in that moment waits for it.
  if (running() && answered_) process_.waitForFinished(5000);
  if (running()) {
    error = "Tintora is running already";
    return false;
  }
  ExchangeFiles files;
  try {
    files = writeExchange(layer_);
  } catch (const LayerError& e) {
    error = QString::fromStdString(e.what());
    return false;
  }
  if (files.objectCount == 0) {
    error = "no object has a value, so there is nothing to colour";
    return false;
  }
  const QString folder = programFolder();
  QString program = setup_.program;
  if (!setup_.folder.isEmpty()) {
    // Tintora finds its exchange files beside its executable, so it runs from a copy there.
    program = QDir(folder).filePath(QFileInfo(setup_.program).fileName());
    if (!QDir().mkpath(folder)) {
      const QFileInfo blocking(folder);
      error = "cannot make the folder " + folder + ": " +
              (blocking.exists() ? QString("a file of that name is there") : QString("no permission, or no such parent"));
      return false;
    }
    // When both paths are the same file, removing the target would delete the program itself.
    if (QFileInfo(program).absoluteFilePath() != QFileInfo(setup_.program).absoluteFilePath()) {
      // QFile::copy does not overwrite, so an earlier copy has to go first.
      QFile::remove(program);
      QFile source(setup_.program);
      if (!source.copy(program)) {
        error = "cannot copy " + setup_.program + " into " + folder + ": " + source.errorString();
        return false;
      }
    }
  }
  if (!writeFile(QDir(folder).filePath("col.tmp"), files.values, error) ||
      !writeFile(QDir(folder).filePath("lut.tmp"), files.objects, error))
    return false;
  // Cleared before the launch, since a failed start may be reported from within process_.start()
  // and ended() would otherwise drop it.
  answered_ = false;
  process_.setWorkingDirectory(folder);
  process_.start(program, {});
  return true;
}

void TintoraRun::received(const QString& name, const QString& command) {
  emit commandReceived("Do " + name + " " + command);
  if (answered_) return;  // a call outside a run changes nothing
  Outcome outcome;
  if (command == "G0") {
    QFile file(QDir(programFolder()).filePath("lut.tmp"));
    if (!file.open(QIODevice::ReadOnly)) {
      finish({Outcome::BadExchange, "Tintora reported colours, but lut.tmp cannot be read: " + file.errorString(), {}});
      return;
    }
    const QByteArray bytes = file.readAll();
    ColourReading reading = readColours(std::string_view(bytes.constData(), bytes.size()), layer_);
    if (!reading.ok()) {
      finish({Outcome::BadExchange, QString::fromStdString(reading.error) + "; the map keeps its colours", {}});
      return;
    }
    finish({Outcome::Coloured, "Tintora sent the colours", std::move(reading.colours)});
  } else if (command == "G-1") {
    finish({Outcome::Failed, "Tintora reports that its export failed (G-1); the map keeps its colours", {}});
  } else {
    // An unknown command also settles the run: a G0 that follows it is still emitted as a line but
    // its colours are not read.
    finish(
        {Outcome::BadExchange, "Tintora sent an unknown command \"" + command + "\"; the map keeps its colours", {}});
  }
}

void TintoraRun::ended() {
  if (answered_) return;
  QString message;
  // The order matters: the exit code means something only after a normal exit.
  if (process_.error() == QProcess::FailedToStart)
    message = "cannot start " + process_.program() + ": " + process_.errorString();
  else if (process_.exitStatus() == QProcess::CrashExit)
    message = "Tintora crashed; the map keeps its colours";
  else if (process_.exitCode() != 0)
    message = QString("Tintora ended with status %1 without sending colours; the map keeps its colours")
                  .arg(process_.exitCode());
  else
    message = "Tintora ended without sending colours (Cancel, or its window was closed); the map keeps its colours";
  finish({Outcome::EndedWithoutCall, message, {}});
}

void TintoraRun::finish(Outcome outcome) {
  // Set before the signal, so a slot that calls start() finds the run settled and can begin the
  // next one.
  answered_ = true;
  emit finished(outcome);
}

}  // namespace tintora
