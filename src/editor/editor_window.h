#pragma once

#include <QDialog>

#include "editor/editor_model.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tintora {

class ClassesWindow;
class ColorBarView;
class ColorPickerWidget;
class GraphView;
class RowTableView;
class DetailsPanelWindow;

// The LUT editor window "lut", shown modally by its LUT control. It builds the designed controls,
// forwards every event to one editor operation and repaints from the editor's change reports.
class EditorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit EditorWindow(LutEditor& model, QWidget* parent = nullptr);
  ~EditorWindow() override;

  // The window showing model, or null.
  static EditorWindow* of(const LutEditor& model);
  // Modal and on top; returns when the window is hidden.
  void showModal();

  LutEditor& model() { return model_; }
  GraphView* graph() const { return graph_; }
  ColorBarView* colorBar() const { return colorBar_; }
  RowTableView* rows() const { return rows_; }
  DetailsPanelWindow* details() const { return details_; }
  // Opens the details beside the window, or closes them.
  void toggleDetails();
  // "Classes…": the Classes window beside the editor (Ctrl+K, the button above the graph, the
  // graph's menu).
  ClassesWindow* classes() const { return classes_; }
  void openClasses();

  // The pictures of the two picture buttons, drawn in code at any size.
  static QPixmap browserPicture(int size);
  static QPixmap savePicture(int size);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape is the close box

 private:
  void modelChanged(unsigned what);

  LutEditor& model_;
  RowTableView* rows_;
  GraphView* graph_;
  ColorBarView* colorBar_;
  QLineEdit* xtxt_;
  ColorPickerWidget* noData_;
  QCheckBox* indiv_;
  QToolButton* detailsToggle_;
  DetailsPanelWindow* details_;
  ClassesWindow* classes_;
};

}  // namespace tintora
