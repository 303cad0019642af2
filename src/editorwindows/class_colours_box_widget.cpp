/*
 * Fills a combo box with colour choices and tells which one is current. Each entry carries a text
 * as its item data, either a fixed word or a prefix followed by a scheme's name or a file's path,
 * and the query methods read the choice back from that text. rebuild() lists the entries afresh,
 * and the last entry opens a file dialog. lastChoice_ holds the entry to go back to, so code that
 * moves the selection without the signal handler has to refresh it itself.
 */
#include "editorwindows/class_colours_box_widget.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <algorithm>

#include "classes/brewer_sets.h"
#include "util/bridge_qt.h"
#include "util/file_dialog.h"
#include "util/misc_files.h"
#include "util/services.h"

namespace tintora {

namespace {
// Item data of the list.
const QString kCurrentRamp = "current";
const QString kBrewerPrefix = "brewer:";
const QString kRampPrefix = "ramp:";  // followed by the file's path
const QString kPickRamp = "pick";

const char* kindName(BrewerKind kind) {
  switch (kind) {
    case BrewerKind::Sequential: return "sequential";
    case BrewerKind::Diverging: return "diverging";
    default: return "qualitative";
  }
}
}  // namespace

ClassColoursBox::ClassColoursBox(QWidget* parent) : QComboBox(parent) {
  // Clearing and refilling the list in rebuild() also raises this signal, hence the building_
  // check. The pick entry is not stored in lastChoice_, which therefore still names the earlier
  // choice while the dialog is open.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (building_) return;
    if (currentData().toString() == kPickRamp) {
      pickRampFile();
    } else {
      lastChoice_ = currentData().toString();
    }
    emit choiceChanged();
  });
}

QString ClassColoursBox::myLutsFolder() const {
  return installed<ProgramFolder>() ? qText(joinPath(programFolder(), "myLuts")) : QString();
}

void ClassColoursBox::rebuild() {
  const QString chosen = currentData().toString();
  building_ = true;
  clear();
  for (const BrewerScheme& scheme : brewerSchemes())
    addItem(QString("%1 (%2)").arg(scheme.name, kindName(scheme.kind)), kBrewerPrefix + scheme.name);
  addItem("Current ramp", kCurrentRamp);
  const QString myLuts = myLutsFolder();
  QStringList paths;
  for (const QString& folder : {myLuts + "/presets", myLuts}) {
    // Without a program folder the first path would be "/presets", at the root of the file system,
    // so nothing is scanned.
    if (myLuts.isEmpty()) break;
    const QFileInfoList files = QDir(folder).entryInfoList({"*.lut", "*.cpt", "*.txt", "*.xml", "*.json"}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
      if (findBrewerScheme(stdText(file.completeBaseName()))) continue;  // the scheme's own sets serve
      addItem(file.completeBaseName(), kRampPrefix + file.filePath());
      paths << file.filePath();
    }
  }
  // A picked file is left out when the scan above listed the same path, but shown when the scan
  // passed it over for bearing a scheme's name.
  for (const QString& path : pickedRamps_)
    if (!paths.contains(path)) addItem(QFileInfo(path).fileName(), kRampPrefix + path);
  addItem(QString::fromUtf8("Ramp file\xe2\x80\xa6"), kPickRamp);
  const int kept = chosen.isEmpty() ? -1 : findData(chosen);
  // findData gives -1 for an entry that is not listed, and setCurrentIndex(-1) would leave nothing
  // chosen, so the first entry is the last resort.
  setCurrentIndex(kept >= 0 ? kept : std::max(0, findData(kBrewerPrefix + "YlOrRd")));
  lastChoice_ = currentData().toString();
  building_ = false;
}

void ClassColoursBox::chooseScheme(const QString& name) {
  const QSignalBlocker block(this);
  setCurrentIndex(std::max(0, findData(kBrewerPrefix + name)));
  // The handler does not run while signals are blocked, so the choice is recorded here.
  lastChoice_ = currentData().toString();
}

bool ClassColoursBox::currentRampChosen() const { return currentData().toString() == kCurrentRamp; }

std::optional<std::string> ClassColoursBox::rampFile() const {
  const QString choice = currentData().toString();
  // "ramp:/luts/a.lut" gives "/luts/a.lut"; a scheme or the current ramp gives no file.
  if (!choice.startsWith(kRampPrefix)) return std::nullopt;
  return stdText(choice.mid(kRampPrefix.size()));
}

std::string ClassColoursBox::scheme() const {
  const QString choice = currentData().toString();
  return choice.startsWith(kBrewerPrefix) ? stdText(choice.mid(kBrewerPrefix.size())) : std::string();
}

// "Ramp file…": any ramp file Tintora reads; a cancelled dialog keeps the colours as they were.
void ClassColoursBox::pickRampFile() {
  QString picked;
  if (installed<FileDialogService>()) {
    CFileDialog dialog;
    dialog.DialogTitle = "Colours from a ramp file";
    dialog.Filter =
        "All colour ramps (*.lut;*.cpt;*.txt;*.xml;*.json)|*.lut;*.cpt;*.txt;*.xml;*.json|All Files (*.*)|*.*";
    dialog.FilterIndex = 1;
    dialog.InitialDir = stdText(myLutsFolder());
    dialog.Flags = ofn::kFileMustExist | ofn::kHideReadOnly;
    dialog.hWndParent = window();
    if (dialog.Show(true)) picked = qText(dialog.FileName);
  }
  // A file already listed keeps its entry: Windows' dialog names it with back-slashes and in any
  // letter case, which QFileInfo sees as the same file.
  for (int i = 0; !picked.isEmpty() && i < count(); ++i) {
    const QString data = itemData(i).toString();
    if (data.startsWith(kRampPrefix) && QFileInfo(data.mid(kRampPrefix.size())) == QFileInfo(picked))
      picked = data.mid(kRampPrefix.size());
  }
  if (!picked.isEmpty() && !pickedRamps_.contains(picked)) pickedRamps_ << picked;
  // Worked out before rebuild(), which overwrites lastChoice_ with the pick entry that is still
  // current.
  const QString choice = picked.isEmpty() ? lastChoice_ : kRampPrefix + picked;
  // The handler that called this emits choiceChanged once on return; unblocked, the
  // setCurrentIndex below could run it a second time.
  const QSignalBlocker block(this);
  rebuild();
  setCurrentIndex(std::max(0, findData(choice)));
  lastChoice_ = currentData().toString();
}

}  // namespace tintora
