#pragma once

#include <QComboBox>
#include <QStringList>
#include <optional>
#include <string>

namespace tintora {

// The Classes window's list of colours: ColorBrewer's schemes, the editor's current ramp, the ramps
// of myLuts and its presets, the files picked in this run, and "Ramp file…", which asks for a file
// and keeps the choice as it was when the dialog is cancelled.
class ClassColoursBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ClassColoursBox(QWidget* parent);

  // Lists the entries afresh (LUTs may have been saved since); the choice stays where it is still
  // listed, else YlOrRd. Raises no choiceChanged.
  void rebuild();
  // Chooses a ColorBrewer scheme by its name, raising no choiceChanged.
  void chooseScheme(const QString& name);

  bool currentRampChosen() const;
  // The ramp file chosen, if one is.
  std::optional<std::string> rampFile() const;
  // The ColorBrewer scheme chosen, or "" when the choice is a ramp.
  std::string scheme() const;

 signals:
  // The user chose other colours (a file picked, or any other entry).
  void choiceChanged();

 private:
  QString myLutsFolder() const;
  void pickRampFile();

  QStringList pickedRamps_;  // files taken through "Ramp file…" in this run
  QString lastChoice_;       // the choice before "Ramp file…", for a cancelled dialog
  bool building_ = false;
};

}  // namespace tintora
