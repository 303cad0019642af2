#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "editorwindows/classes_proposal.h"
#include "ramps/ramp.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tintora {

class GraphView;

// "Classes": a tool window beside the editor that proposes classes of the editor's data (method,
// number of classes, colours, reverse, centre), lists them with their bounds, objects and share and
// their fit, and shows the proposed stops as lines in the graph while it is open. "Apply" replaces
// the editor's stops by the classes, one step of the editor's undo; closing the window or Esc
// changes nothing in the editor.
class ClassesWindow : public QWidget {
  Q_OBJECT
 public:
  ClassesWindow(LutEditor& model, GraphView* graph, QWidget* owner);

  // Its size where the screen has room.
  static constexpr QSize kPreferredSize{340, 520};

  // Takes the editor's data and stops, opens beside the editor's window inside the available screen
  // (over its graph side where there is no room beside it) and proposes; an open window comes to
  // the front.
  void open();
  // The editor's change report: new data or other end stops class again while the window is open.
  void modelChanged(unsigned what);
  const ClassesProposal& proposal() const { return proposal_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QString myLutsFolder() const;
  void buildColourList();
  void pickRampFile();
  void takeEditorData();
  // Reads the controls into the proposal, classes again and shows the result.
  void propose();
  void showProposal();
  void showMethodControls();
  void suggest();
  void apply();

  LutEditor& model_;
  GraphView* graph_;
  ClassesProposal proposal_;
  QStringList pickedRamps_;  // files taken through "Ramp file…" in this run
  QString lastColours_;      // the colour choice before "Ramp file…", for a cancelled dialog
  // The ramp file read last, kept so that changing the method or k reads no file.
  std::string rampPath_, rampError_;
  Ramp ramp_;
  float firstStop_ = 0, lastStop_ = 0;
  bool building_ = false;
  bool coloursChosen_ = false;  // the user picked the colours: a centre keeps them

  QComboBox* method_;
  QSpinBox* classCount_;
  QPushButton* suggest_;
  QLabel* widthLabel_;
  QLineEdit* width_;
  QLabel* percentilesLabel_;
  QLineEdit* percentiles_;
  QLabel* stepLabel_;
  QComboBox* sigmaStep_;
  QLabel* breaksLabel_;
  QPlainTextEdit* breaks_;
  QComboBox* colours_;
  QCheckBox* reverse_;
  QCheckBox* centred_;
  QLineEdit* centre_;
  QCheckBox* astride_;
  QTableWidget* table_;
  QLabel* fit_;
  QLabel* messages_;
  QPushButton* apply_;
};

}  // namespace tintora
