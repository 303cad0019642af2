#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_view.h"
#include "editorwindows/classes_proposal.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tintora {

class ClassColoursBox;
class ClassTable;
class GraphView;

// "Classes": a tool window beside the editor that proposes classes of the editor's data (method,
// number of classes, colours, reverse, centre), lists them with their bounds, objects and share and
// their fit, and shows the proposed stops as lines in the graph while it is open. "Apply" replaces
// the editor's stops by the classes, one step of the editor's undo; closing the window or Esc
// changes nothing in the editor. It reads the editor through its view and changes only its stops,
// as a whole; its undo keys reach the editor's undo.
class ClassesWindow : public QWidget {
  Q_OBJECT
 public:
  ClassesWindow(const EditorView& editor, StopsCommand& stops, UndoCommand& undo, GraphView* graph, QWidget* owner);

  // Its size where the screen has room.
  static constexpr QSize kPreferredSize{340, 520};

  // Takes the editor's data and stops, opens beside the editor's window inside the available screen
  // (over its graph side where there is no room beside it) and proposes; an open window comes to
  // the front.
  void open();
  // The editor's change report: new data or other end stops class again while the window is open.
  void modelChanged(unsigned what);
  const ClassesProposal& proposal() const { return proposal_; }
  // Natural breaks (or a suggestion) being worked out away from the window: until they arrive it
  // shows the classes it had and applies nothing.
  bool breaksPending() const { return breaksWorking_ || suggesting_ || proposal_.breaksWanted() > 0; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void addMethodRows(QFormLayout* form);
  QWidget* inputField(const MethodInputInfo& input);
  void addColourRows(QFormLayout* form);
  void addClassTable(QVBoxLayout* layout);
  void addButtons(QVBoxLayout* layout);
  void connectControls();
  void takeEditorData();
  // Reads the controls into the proposal, classes again and shows the result.
  void propose();
  void takeColourChoice();
  void showProposal();
  void showMethodControls();
  void suggest();
  // A bound typed in the table that is not a number: the classes as they were, and a message.
  void rejectBound(const QString& text);
  // Manual breaks of the bounds shown, bound `at` (an inner one) moved to `value`.
  void replaceBound(std::size_t at, double value);
  void workOutBreaks();
  void breaksWorkedOut(std::unique_ptr<NaturalBreaksTable> table, unsigned long generation);
  void apply();

  const EditorView& editor_;
  StopsCommand& stops_;
  GraphView* graph_;
  ClassesProposal proposal_;
  bool breaksWorking_ = false;  // a worker has the natural-breaks table
  bool suggesting_ = false;     // "Suggest" waits for the table
  float firstStop_ = 0, lastStop_ = 0;
  bool coloursChosen_ = false;  // the user picked the colours: a centre keeps them

  QFormLayout* form_;
  QComboBox* method_;
  QSpinBox* classCount_;
  QPushButton* suggest_;
  // The field of each method input, by MethodInput.
  std::vector<QWidget*> inputs_;
  QLineEdit* width_;
  QLineEdit* percentiles_;
  QComboBox* sigmaStep_;
  QSpinBox* minCount_;
  QPlainTextEdit* breaks_;
  ClassColoursBox* colours_;
  QCheckBox* reverse_;
  QCheckBox* centred_;
  QLineEdit* centre_;
  QCheckBox* astride_;
  ClassTable* table_;
  QLabel* fit_;
  QLabel* messages_;
  QPushButton* apply_;
  QPushButton* close_;
};

}  // namespace tintora
