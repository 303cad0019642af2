/*
 * Joins a modal dialog to the editor model: button clicks call model operations, and two hooks let
 * the model show and hide the dialog. The hooks capture this window, so the model must outlive it.
 */
#include "editor/editor_window.h"

#include <QCloseEvent>
#include <QPushButton>

#include "util/geometry_qt.h"
#include "util/misc_files.h"
#include "util/runtime_error.h"

namespace tintora {

EditorWindow::EditorWindow(LutEditor& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("lut");
  setWindowTitle(QString::fromLocal8Bit(model_.caption().c_str()));
  setFixedSize(twipsSize(8220, 4710));

  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("Cancel");
  cancelButton_->setGeometry(twipsRect(6240, 4200, 855, 360));
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("OK");
  okButton_->setGeometry(twipsRect(7170, 4200, 780, 360));
  // QDialog makes its push buttons auto-default; with that off, Enter presses neither.
  okButton_->setAutoDefault(false);
  cancelButton_->setAutoDefault(false);

  connect(okButton_, &QPushButton::clicked, this, [this] { runGuarded([this] { model_.OK_Click(); }); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { runGuarded([this] { model_.Cancel_Click(); }); });

  model_.showModalHook = [this] {
    FormOnTop(this, true);
    // Blocks until the dialog is finished, as hideHook does through done().
    exec();
  };
  model_.hideHook = [this] { done(QDialog::Accepted); };
}

EditorWindow::~EditorWindow() {
  model_.showModalHook = nullptr;
  model_.hideHook = nullptr;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the dialog open while the model handles the request.
  event->ignore();
  runGuarded([this] { model_.closeRequested(); });
}

void EditorWindow::reject() {
  // QDialog::reject is not called, so Escape by itself does not end exec().
  runGuarded([this] { model_.closeRequested(); });
}

}  // namespace tintora
