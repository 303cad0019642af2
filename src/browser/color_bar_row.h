#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/bar_drawing.h"
#include "browser/property_bag.h"
#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// One .lut file shown as a colour bar (the control Tintora.ColorBarRow): it reads its file, fits the
// LUT to the data range by its option, keeps what the bar, the min and max boxes and the data-range
// marker show, and hands the fitted LUT over when its select button is pressed. Notifications are
// raised synchronously; `changed` tells the view to repaint.
class ColorBarRow {
 public:
  // Reads a row's file (a .lut, or ramp number `ramp` of another ramp file, percent and relative
  // positions on the data range) into a table and a no-data colour, showing its own report on a
  // failure; a ramp's name goes to rampName.
  using Loader = std::function<void(const std::string& path, std::size_t ramp, const std::optional<RampRange>& range,
                                    LutTable& table, int32_t& noDataColor, std::string& rampName)>;

  // The row's design, in twips.
  static constexpr int kWidth = 7530, kHeight = 615;
  static constexpr int kBarLeft = 1222, kBarTop = 315, kBarWidth = 4410, kBarHeight = 210;
  static constexpr int kMarkerTop = 550;
  static constexpr const char* kMinDefault = "MinVal";
  static constexpr const char* kMaxDefault = "MaxVal";

  // ambientFont: the container's font, the default of `Font`. The loader defaults to loadRowFile.
  explicit ColorBarRow(std::string ambientFont = "", Loader loader = {});

  // Events. Only Selected and then DblClick are raised (by the select button); the others exist for
  // containers that expect them.
  std::function<void()> Click, DblClick, KeyDown, KeyPress, KeyUp, MouseDown, MouseMove, MouseUp;
  std::function<void(const LutTable& lut, int32_t NoDataColor)> Selected;
  // A persisted property changed; the key is that of the property bag.
  std::function<void(const std::string& key)> PropertyChanged;
  // Texts, bar, marker, tooltips or path colours changed.
  std::function<void()> changed;

  // The fitting option, 0..2 (others reshape nothing). Setting it refits the LUT the file gave when it
  // was loaded, unless the path box is empty; the file is not read again, so a bad file's report is
  // not shown again.
  int16_t ApplyOptions() const { return option_; }
  void setApplyOptions(int16_t option);

  // Reads the file at path, fits and redraws. The path box shows it even when it does not load.
  const std::string& FilePath() const { return pathText_; }
  void setFilePath(const std::string& path) { setFilePath(path, 0); }
  // The same for ramp number `ramp` (from 0) of a file that holds several; a named ramp's name
  // becomes the LUT name.
  void setFilePath(const std::string& path, std::size_t ramp);
  std::size_t rampIndex() const { return ramp_; }

  // The reshaped table; setting it replaces the table and refits it without reading a file.
  LutTable lut() const { return table_; }
  void setLut(const LutTable& table);

  // Store only: they take effect at the next load or option change.
  float DataMin() const { return dataMin_; }
  void setDataMin(float value) { dataMin_ = value; }
  float DataMax() const { return dataMax_; }
  void setDataMax(float value) { dataMax_ = value; }

  const std::string& LutName() const { return lutName_; }  // the min box's tooltip
  void setLutName(const std::string& name);
  const std::string& min() const { return minText_; }
  void setMin(const std::string& text);
  const std::string& max() const { return maxText_; }
  void setMax(const std::string& text);

  // Appearance values that are stored, returned and persisted only.
  int32_t BackColor() const { return backColor_; }
  void setBackColor(int32_t color);
  int32_t ForeColor() const { return foreColor_; }
  void setForeColor(int32_t color);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  const std::string& Font() const { return font_; }
  void setFont(const std::string& font);
  int16_t BackStyle() const { return backStyle_; }
  void setBackStyle(int16_t style);
  int16_t BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int16_t style);
  const std::string& ActiveControl() const { return activeControl_; }  // a control's name; empty: none
  void setActiveControl(const std::string& control);
  const std::string& ToolTipText() const { return toolTipText_; }
  void setToolTipText(const std::string& text);

  int32_t noDataColor() const { return noDataColor_; }

  // Fits the table by the option, sets the min and max texts to its first and last values and
  // redraws the bar and the marker.
  void LUT_Update();
  void Refresh() {}

  // The select button: raises Selected with the hand-over table and the no-data colour, then
  // DblClick; a table that cannot be handed over shows a message and raises nothing.
  void SelectBtn_Click();
  // A click on the path box swaps its fore and back colours.
  void Pathtxt_Click();
  // The pointer over the bar at a fraction of its width (0 left edge, 1 right edge): the bar's
  // tooltip becomes the data value there.
  void ColorBar_MouseMove(double fraction);

  // What the view shows.
  const std::vector<BarBox>& barBoxes() const { return boxes_; }
  double barMin() const { return barMin_; }  // the bar's range: the fitted table's first and last values
  double barMax() const { return barMax_; }
  const RangeMarker& marker() const { return marker_; }
  bool pathColorsSwapped() const { return pathSwapped_; }
  const std::string& barToolTip() const { return barToolTip_; }

  // Persistence: a new instance, a restore and a save, in the order and with the defaults of the
  // control. Restoring the path only puts the text in the path box; it does not read the file.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

 private:
  void load();
  void refit();
  void markChanged(const char* key);
  void notify();

  Loader loader_;
  std::size_t ramp_ = 0;
  std::string ambientFont_;
  LutTable table_;
  int32_t noDataColor_ = 0;
  LutTable fileTable_;  // the stops as the file gave them, before any fitting
  int32_t fileNoDataColor_ = 0;
  int16_t option_ = 0;
  float dataMin_ = 0, dataMax_ = 0;

  std::string pathText_;
  std::string minText_ = kMinDefault, maxText_ = kMaxDefault, lutName_;
  bool pathSwapped_ = false;
  std::string barToolTip_;
  std::vector<BarBox> boxes_;
  double barMin_ = 0, barMax_ = 0;
  RangeMarker marker_;

  int32_t backColor_ = 0, foreColor_ = 0;
  bool enabled_ = false;
  std::string font_;
  int16_t backStyle_ = 0, borderStyle_ = 0;
  std::string activeControl_, toolTipText_;
};

}  // namespace tintora
