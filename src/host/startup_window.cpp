/*
 * Lays out the start-up window over a model it holds by reference, so the model must outlive the
 * window. The constructor only builds and places the controls; reading values waits for a separate
 * call to load(). Both load() and the OK button enter the model through runGuarded.
 */
#include "host/startup_window.h"

#include <QLabel>
#include <QPushButton>

#include "controls/color_picker_widget.h"
#include "host/lut_control_widget.h"
#include "util/geometry_qt.h"
#include "util/keyboard_qt.h"
#include "util/runtime_error.h"

namespace tintora {

StartupWindow::StartupWindow(MILut& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("MILut");
  setWindowTitle("Colors picker");
  setFixedSize(twipsSize(4515, 2460));

  auto* label = new QLabel("Label1", this);
  label->setObjectName("Label1");
  label->setGeometry(twipsRect(480, 480, 2775, 975));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  lutControl_ = new LutControlWidget(model_.LUTCtl1(), this);
  // Only the position is taken from the rectangle; its 495 by 495 twips are not applied to the LUT
  // control.
  lutControl_->move(twipsRect(3720, 360, 495, 495).topLeft());

  // A swatch that nothing reads.
  auto* swatch = new ColorPickerWidget(this);
  swatch->setObjectName("ColorPicker1");
  swatch->setGeometry(twipsRect(3720, 1440, 375, 255));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  ok->setGeometry(twipsRect(3600, 1920, 855, 375));
  connect(ok, &QPushButton::clicked, this, [this] { runGuarded([this] { model_.OK_Click(); }); });
  giveAccessKeys(this);
}

StartupWindow::~StartupWindow() = default;

void StartupWindow::load() {
  runGuarded([this] { model_.Form_Load(); });
}

}  // namespace tintora
