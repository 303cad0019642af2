#include "browser/color_bar_row.h"

#include <algorithm>
#include <cmath>

#include "browser/lut_fitting.h"
#include "browser/ramp_loading.h"
#include "lut/lut_file.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {

// A value as the min and max boxes show it: a value that came from 32-bit arithmetic (the data
// range, a warp) with a float's 7 digits, any other with a double's 15.
std::string valueText(double value) {
  const bool isSingle = static_cast<double>(static_cast<float>(value)) == value;
  return numberToText(value, decimalSeparator(), isSingle ? 7 : 15);
}

template <class T>
T readAs(const PropertyBag& bag, const std::string& key, const T& defaultValue) {
  const PropertyValue value = bag.ReadProperty(key, defaultValue);
  if (const T* held = std::get_if<T>(&value)) return *held;
  return defaultValue;  // a value of another kind than the property's keeps the default
}

std::string readText(const PropertyBag& bag, const std::string& key, const std::string& defaultValue) {
  return readAs<std::string>(bag, key, defaultValue);
}

}  // namespace

ColorBarRow::ColorBarRow(std::string ambientFont, Loader loader)
    : loader_(loader ? std::move(loader) : Loader(loadRowFile)),
      ambientFont_(std::move(ambientFont)),
      font_(ambientFont_) {}

void ColorBarRow::markChanged(const char* key) {
  if (PropertyChanged) PropertyChanged(key);
}

void ColorBarRow::notify() {
  if (changed) changed();
}

void ColorBarRow::setApplyOptions(int16_t option) {
  option_ = option;
  if (pathText_.empty()) return;
  refit();
}

void ColorBarRow::setFilePath(const std::string& path, std::size_t ramp) {
  ramp_ = ramp;
  markChanged("FilePath");
  pathText_ = path;
  notify();
  load();
  LUT_Update();
}

void ColorBarRow::setLut(const LutTable& table) {
  table_ = table;
  markChanged("Lut");
  LUT_Update();
}

void ColorBarRow::load() {
  // Each load starts from nothing, so a file that cannot be read never shows the previous file's LUT
  // under its own path.
  table_.clear();
  std::string rampName;
  // Percent and relative positions are placed on the data, as the warp would place them.
  const std::optional<RampRange> range =
      dataMax_ > dataMin_ ? std::optional<RampRange>(RampRange{dataMin_, dataMax_}) : std::nullopt;
  loader_(pathText_, ramp_, range, table_, noDataColor_, rampName);
  if (!rampName.empty() && rampName != lutName_) setLutName(rampName);
  // Rows that the file announced but did not hold carry nothing to fit or draw.
  table_.erase(std::remove_if(table_.begin(), table_.end(), [](const LutEntry& e) { return !e.filled; }), table_.end());
  fileTable_ = table_;
  fileNoDataColor_ = noDataColor_;
}

void ColorBarRow::refit() {
  table_ = fileTable_;
  noDataColor_ = fileNoDataColor_;
  LUT_Update();
}

void ColorBarRow::LUT_Update() {
  // No stops (a file that gave none, already reported when it was loaded): nothing to fit or draw.
  const FitOutcome outcome = table_.empty() ? FitOutcome::Reshaped : reshapeToData(table_, option_, dataMin_, dataMax_);
  if (outcome != FitOutcome::Reshaped) {
    const char* why = outcome == FitOutcome::DataAboveLut ? " minimum data is above LUT max bound ..."
                                                          : " maximum data is under LUT min bound ...";
    showMessage("Can't do that for " + pathText_ + why, "", MessageButtons::Ok, MessageIcon::Critical);
    option_ = kClipDataToColors;
  }
  boxes_.clear();
  marker_ = RangeMarker{};
  if (table_.empty()) {
    notify();
    return;
  }
  minText_ = valueText(table_.front().value);
  maxText_ = valueText(table_.back().value);
  // The bar spans the table's own ends: read back from their texts (a float's 7 digits do not
  // always return the float), a bar warped onto the data could end a hair inside them.
  barMin_ = table_.front().value;
  barMax_ = table_.back().value;
  boxes_ = drawBarBoxes(table_, barMin_, barMax_);
  marker_ = placeRangeMarker(barMin_, barMax_, kBarLeft, kBarWidth, dataMin_, dataMax_);
  notify();
}

void ColorBarRow::SelectBtn_Click() {
  LutTable handOver;
  try {
    handOver = buildHandOverTable(table_, option_, dataMin_, dataMax_, noDataColor_);
  } catch (const std::exception&) {
    showMessage("can't use this LUT, selected LUT causes error ?... please report");
    return;
  }
  if (Selected) Selected(handOver, noDataColor_);
  if (DblClick) DblClick();
}

void ColorBarRow::Pathtxt_Click() {
  pathSwapped_ = !pathSwapped_;
  notify();
}

void ColorBarRow::ColorBar_MouseMove(double fraction) {
  barToolTip_ = valueReadout(barValueAt(barMin_, barMax_, fraction));
  notify();
}

void ColorBarRow::setLutName(const std::string& name) {
  lutName_ = name;
  markChanged("LutName");
  notify();
}

void ColorBarRow::setMin(const std::string& text) {
  minText_ = text;
  markChanged("Min");
  notify();
}

void ColorBarRow::setMax(const std::string& text) {
  maxText_ = text;
  markChanged("Max");
  notify();
}

void ColorBarRow::setBackColor(int32_t color) {
  backColor_ = color;
  markChanged("BackColor");
}
void ColorBarRow::setForeColor(int32_t color) {
  foreColor_ = color;
  markChanged("ForeColor");
}
void ColorBarRow::setEnabled(bool enabled) {
  enabled_ = enabled;
  markChanged("Enabled");
}
void ColorBarRow::setFont(const std::string& font) {
  font_ = font;
  markChanged("Font");
}
void ColorBarRow::setBackStyle(int16_t style) {
  backStyle_ = style;
  markChanged("BackStyle");
}
void ColorBarRow::setBorderStyle(int16_t style) {
  borderStyle_ = style;
  markChanged("BorderStyle");
}
void ColorBarRow::setActiveControl(const std::string& control) {
  activeControl_ = control;
  markChanged("ActiveControl");
}
void ColorBarRow::setToolTipText(const std::string& text) {
  toolTipText_ = text;
  markChanged("ToolTipText");
}

void ColorBarRow::InitProperties() {
  backColor_ = 0;
  foreColor_ = 0;
  enabled_ = false;
  font_ = ambientFont_;
  backStyle_ = 0;
  borderStyle_ = 0;
  toolTipText_.clear();
}

void ColorBarRow::ReadProperties(const PropertyBag& bag) {
  backColor_ = readAs<int32_t>(bag, "BackColor", 0);
  foreColor_ = readAs<int32_t>(bag, "ForeColor", 0);
  enabled_ = readAs<bool>(bag, "Enabled", false);
  font_ = readText(bag, "Font", ambientFont_);
  backStyle_ = static_cast<int16_t>(std::clamp(readAs<int32_t>(bag, "BackStyle", 0), -32768, 32767));
  borderStyle_ = static_cast<int16_t>(std::clamp(readAs<int32_t>(bag, "BorderStyle", 0), -32768, 32767));
  const PropertyValue control = bag.ReadProperty("ActiveControl", PropertyValue{});
  const std::string* name = std::get_if<std::string>(&control);
  activeControl_ = name ? *name : std::string();
  pathText_ = readText(bag, "FilePath", "");
  lutName_ = readText(bag, "LutName", "");
  minText_ = readText(bag, "Min", kMinDefault);
  maxText_ = readText(bag, "Max", kMaxDefault);
  toolTipText_ = readText(bag, "ToolTipText", "");
  notify();
}

void ColorBarRow::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty("BackColor", backColor_, int32_t{0});
  bag.WriteProperty("ForeColor", foreColor_, int32_t{0});
  bag.WriteProperty("Enabled", enabled_, false);
  bag.WriteProperty("Font", font_, ambientFont_);
  bag.WriteProperty("BackStyle", int32_t{backStyle_}, int32_t{0});
  bag.WriteProperty("BorderStyle", int32_t{borderStyle_}, int32_t{0});
  bag.WriteProperty("ActiveControl", activeControl_.empty() ? PropertyValue{} : PropertyValue{activeControl_},
                    PropertyValue{});
  bag.WriteProperty("FilePath", pathText_, std::string());
  bag.WriteProperty("LutName", lutName_, std::string());
  bag.WriteProperty("Min", minText_, std::string(kMinDefault));
  bag.WriteProperty("Max", maxText_, std::string(kMaxDefault));
  bag.WriteProperty("ToolTipText", toolTipText_, std::string());
}

}  // namespace tintora
