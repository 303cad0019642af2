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
  // The details panel and the Classes window are built when first asked for: most runs open
  // neither, and building them is a good part of the editor's start.
  DetailsPanelWindow* details();
  // Opens the details beside the window, or closes them.
  void toggleDetails();
  // "Classes…": the Classes window beside the editor (Ctrl+K, the button above the graph, the
  // graph's menu).
  ClassesWindow* classes();
  void openClasses();

  // The pictures of the two picture buttons, drawn in code at any size.
  static QPixmap browserPicture(int size);
  static QPixmap savePicture(int size);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape is the close box

 private:
  void buildViews();
  void buildButtons();
  void buildSideControls();
  void modelChanged(unsigned what);

  LutEditor& model_;
  RowTableView* rows_;
  GraphView* graph_;
  ColorBarView* colorBar_;
  QLineEdit* xtxt_;
  ColorPickerWidget* noData_;
  QCheckBox* indiv_;
  QToolButton* detailsToggle_;
  DetailsPanelWindow* details_ = nullptr;
  ClassesWindow* classes_ = nullptr;
};

}  // namespace tintora
