#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browser/ramp_row.h"
#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// One .lut file, or one ramp of another ramp file, shown as a colour bar (the control
// Tintora.ColorBarRow): the names its browser and view use, over the part that carries the ramp to
// the bar (RampRow). The row keeps what its boxes show (the path, the min and max texts, the LUT
// name, the tooltips) and raises its events synchronously; `changed` tells the view to repaint.
class ColorBarRow {
 public:
  // Reads a file's ramps once (readRowRamps: never empty, its own report on a failure).
  using Loader = std::function<std::vector<Ramp>(const std::string& path)>;

  // The row's design, in twips.
  static constexpr int kWidth = 7530, kHeight = 615;
  static constexpr int kBarLeft = 1222, kBarTop = 315, kBarWidth = 4410, kBarHeight = 210;
  static constexpr int kMarkerTop = 550;
  static constexpr const char* kMinDefault = "MinVal";
  static constexpr const char* kMaxDefault = "MaxVal";

  // The loader defaults to readRowRamps.
  explicit ColorBarRow(Loader loader = {});

  // Raised by the select button, Selected and then DblClick.
  std::function<void()> DblClick;
  std::function<void(const LutTable& lut, int32_t NoDataColor)> Selected;
  // Texts, bar, marker, tooltips or path colours changed.
  std::function<void()> changed;

  // The fitting option, 0..2 (others reshape nothing). Setting it refits the ramp the file gave,
  // unless the path box is empty; the file is not read again, so a bad file's report is not shown
  // again.
  void setApplyOptions(int16_t option);

  // Reads the file at path (its first ramp), fits and redraws. The path box shows it even when it
  // does not load.
  const std::string& FilePath() const { return pathText_; }
  void setFilePath(const std::string& path);
  // Shows a ramp that the browser read from the file at path, as setFilePath does with the file's
  // own; a named ramp's name becomes the LUT name.
  void showRamp(const std::string& path, Ramp ramp);

  // The reshaped table; setting it replaces the table and refits it without reading a file.
  const LutTable& lut() const { return part_.table(); }
  void setLut(const LutTable& table);

  // Store only: it takes effect at the next load or option change.
  void setDataMin(float value) { part_.setDataRange(value, part_.dataMax()); }
  void setDataMax(float value) { part_.setDataRange(part_.dataMin(), value); }

  const std::string& LutName() const { return lutName_; }  // the min box's tooltip
  const std::string& min() const { return minText_; }
  const std::string& max() const { return maxText_; }
  int32_t noDataColor() const { return part_.noDataColor(); }

  // Fits the table by the option, sets the min and max texts to its first and last values and
  // redraws the bar and the marker.
  void LUT_Update();

  // The select button: raises Selected with the hand-over table and the no-data colour, then
  // DblClick; a table that cannot be handed over shows a message and raises nothing.
  void SelectBtn_Click();
  // A click on the path box swaps its fore and back colours.
  void Pathtxt_Click();
  // The pointer over the bar at a fraction of its width (0 left edge, 1 right edge): the bar's
  // tooltip becomes the data value there.
  void ColorBar_MouseMove(double fraction);

  // What the view shows.
  const std::vector<BarSlice>& barSlices() const { return part_.slices(); }
  double barMin() const { return barMin_; }  // the bar's range: the fitted table's first and last values
  double barMax() const { return barMax_; }
  const RangeMarker& marker() const { return part_.marker(); }
  bool pathColorsSwapped() const { return pathSwapped_; }
  const std::string& barToolTip() const { return barToolTip_; }
  // A word when the fitted table hides the data (fitNote), empty otherwise; follows LUT_Update.
  const std::string& fitNote() const { return fitNote_; }

 private:
  void refit();
  void notify();

  Loader loader_;
  RampRow part_;
  int16_t option_ = 0;
  std::string pathText_;
  std::string minText_ = kMinDefault, maxText_ = kMaxDefault, lutName_;
  bool pathSwapped_ = false;
  std::string barToolTip_;
  std::string fitNote_;
  double barMin_ = 0, barMax_ = 0;
};

}  // namespace tintora
