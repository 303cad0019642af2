#pragma once

#include <QDialog>

#include "editor/editor_model.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tintora {

class ColorBarView;
class ColorPickerWidget;
class GraphView;
class RowTableView;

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
};

}  // namespace tintora
