#pragma once

#include <QWidget>
#include <memory>

#include "host/lut_control_model.h"

class QLabel;

namespace tintora {

class EditorWindow;

// The face of the LUT control: its icon, which opens the editor when clicked. It owns the editor's
// window for the life of the control.
class LutControlWidget : public QWidget {
  Q_OBJECT
 public:
  LutControlWidget(LUTCtl& model, QWidget* parent = nullptr);
  ~LutControlWidget() override;

  EditorWindow& editorWindow() { return *editorWindow_; }
  // The control's icon, drawn in code at any size.
  static QPixmap iconPixmap(int size);

 private:
  LUTCtl& model_;
  QLabel* iconImg_;
  std::unique_ptr<EditorWindow> editorWindow_;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tintora
