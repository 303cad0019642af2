/*
 * Creates colour dialog windows on request and registers the services they depend on, picking the
 * screen and system dialog implementations by platform. Installation has to come before the first
 * sampling.
 */
#include "colour/colour_dialog_factory_qt.h"

#include "colour/color_dialog_window.h"
#include "colour/mouse_capture_qt.h"
#include "colour/screen_service_qt.h"
#include "colour/system_color_dialog_qt.h"

#ifdef _WIN32
#include <QWidget>

#include "colour/screen_service_win32.h"
#include "colour/system_color_dialog_win32.h"
#include "util/bridge_qt.h"
#endif

namespace tintora {

namespace {

#ifdef _WIN32
// The Win32 system colour dialog wants its owner's native window, not the QWidget.
class NativeOwnerColorDialog : public SystemColorDialog {
 public:
  bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) override {
    // The owner must have been stored as a QWidget pointer, as ColorDialogWindow does; the cast
    // cannot check it.
    auto* widget = static_cast<QWidget*>(owner);
    WindowRef native = nativeWindowOf(widget);
    return dialog_.choose(native, centreOnOwner, color, customColors);
  }

 private:
  Win32SystemColorDialog dialog_;
};
#endif

}  // namespace

std::unique_ptr<ColourDialog> QtColourDialogFactory::create() {
  return std::make_unique<ColorDialogWindow>();
}

void installColourDialogServices() {
  // Local statics are built on the first call and last until the program exits, so the registered
  // pointers stay valid. A repeated call registers the same objects.
  static QtColourDialogFactory factory;
  static QtMouseCapture capture;
#ifdef _WIN32
  static Win32ScreenService screen;
  static NativeOwnerColorDialog systemDialog;
#else
  static QtScreenService screen;
  static QtSystemColorDialog systemDialog;
#endif
  install<ColourDialogFactory>(&factory);
  install<MouseCapture>(&capture);
  install<ScreenService>(&screen);
  install<SystemColorDialog>(&systemDialog);
}

}  // namespace tintora
