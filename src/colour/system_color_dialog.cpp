/*
 * Runs the installed system dialog on one set of custom colours shared by all calls.
 */
#include "colour/system_color_dialog.h"

namespace tintora::modColorDialog {

namespace {

CustomColors& runCustomColors() {
  // Filled once, on first use by either function below, so later dialogs start from earlier edits.
  static CustomColors colors = [] {
    CustomColors filled;
    filled.fill(kUnsetCustomColor);
    return filled;
  }();
  return colors;
}

}  // namespace

ColorChoice ShowColorDialog(WindowRef owner, bool centreOnOwner, int32_t initialColor) {
  int32_t color = initialColor;
  if (!use<SystemColorDialog>().choose(owner, centreOnOwner, color, runCustomColors())) return {0, true};
  return {color, false};
}

const CustomColors& customColors() {
  return runCustomColors();
}

}  // namespace tintora::modColorDialog
