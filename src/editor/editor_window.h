#pragma once

#include <QDialog>

#include "editor/editor_model.h"

class QPushButton;

namespace tintora {

// The LUT editor window, shown modally by its LUT control.
class EditorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit EditorWindow(LutEditor& model, QWidget* parent = nullptr);
  ~EditorWindow() override;

  LutEditor& model() { return model_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape is the close box

 private:
  LutEditor& model_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace tintora
