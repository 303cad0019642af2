#pragma once

#include <QDialog>
#include <array>

#include "colour/color_dialog_model.h"
#include "controls/colour_dialog_link.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace tintora {

// frmColorRef: the modal "Color Pick" window a swatch opens. A fixed-size, topmost dialog whose
// widgets mirror its ColorDialogModel; it runs the two sampling timers and hands every input to
// the model. The swatch keeps one window for its life, so the model's state survives showings.
class ColorDialogWindow : public QDialog, public ColourDialog {
  Q_OBJECT
 public:
  explicit ColorDialogWindow(QWidget* parent = nullptr);
  ~ColorDialogWindow() override;

  ColorDialogModel& model() { return model_; }

  // Shows the window modally on `color`; the colour chosen with OK, or nothing.
  std::optional<int32_t> choose(int32_t color) override;

  // The window's icon (also on the system-dialog button) and the palette image, drawn in code.
  static QIcon windowIcon();
  static QImage paletteImage();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildBoxes();
  void showModel();  // mirrors every display of the model, without echoing into it

  ColorDialogModel model_;
  QPushButton* cmdPick_;
  QPushButton* cmd5by5_;
  QPushButton* cmdChange_;
  QFrame* picColor_;
  std::array<QLabel*, ColorDialogModel::kLabelCount> lblAdj_{};
  QFrame* pic5x5_;
  std::array<QLabel*, SamplingModel::kCellCount> picPoint_{};
  std::array<QLineEdit*, ColorDialogModel::kBoxCount> boxes_{};
  std::array<QScrollBar*, ColorDialogModel::kBoxCount> bars_{};
  QLabel* picture1_;
  QTimer* tmrPick_;
  QTimer* tmr5by5_;
};

}  // namespace tintora
