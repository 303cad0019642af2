#include "browser/color_bar_row.h"

#include "browser/fit_note.h"
#include "browser/ramp_loading.h"
#include "util/numbers.h"
#include "util/services.h"

namespace tintora {

namespace {

// A value as the min and max boxes show it: a value that came from 32-bit arithmetic (the data
// range, a warp) with a float's 7 digits, any other with a double's 15.
std::string valueText(double value) {
  const bool isSingle = static_cast<double>(static_cast<float>(value)) == value;
  return numberToText(value, decimalSeparator(), isSingle ? 7 : 15);
}

}  // namespace

ColorBarRow::ColorBarRow(Loader loader) : loader_(loader ? std::move(loader) : Loader(readRowRamps)) {}

void ColorBarRow::notify() {
  if (changed) changed();
}

void ColorBarRow::setApplyOptions(int16_t option) {
  option_ = option;
  if (pathText_.empty()) return;
  refit();
}

void ColorBarRow::setFilePath(const std::string& path) {
  pathText_ = path;
  notify();  // the path shows while the file is read, and above its report
  std::vector<Ramp> ramps = loader_(path);
  showRamp(path, ramps.empty() ? Ramp{} : std::move(ramps.front()));
}

void ColorBarRow::showRamp(const std::string& path, Ramp ramp) {
  pathText_ = path;
  if (!ramp.name.empty()) lutName_ = ramp.name;
  part_.setRamp(std::move(ramp));
  refit();
}

void ColorBarRow::setLut(const LutTable& table) {
  part_.setTable(table);
  LUT_Update();
}

void ColorBarRow::refit() {
  part_.refit();
  LUT_Update();
}

void ColorBarRow::LUT_Update() {
  const FitOutcome outcome = part_.fit(option_);
  if (outcome != FitOutcome::Reshaped) {
    const char* why = outcome == FitOutcome::DataAboveLut ? " minimum data is above LUT max bound ..."
                                                          : " maximum data is under LUT min bound ...";
    showMessage("Can't do that for " + pathText_ + why, "", MessageButtons::Ok, MessageIcon::Critical);
    option_ = kClipDataToColors;
  }
  const LutTable& table = part_.table();
  if (!table.empty()) {
    minText_ = valueText(table.front().value);
    maxText_ = valueText(table.back().value);
    // The bar spans the table's own ends: read back from their texts (a float's 7 digits do not
    // always return the float), a bar warped onto the data could end a hair inside them.
    barMin_ = table.front().value;
    barMax_ = table.back().value;
  }
  part_.drawBar(barMin_, barMax_, kBarLeft, kBarWidth);
  fitNote_ = table.empty() ? std::string()
                           : tintora::fitNote(static_cast<float>(table.front().value),
                                              static_cast<float>(table.back().value), part_.dataMin(),
                                              part_.dataMax(), decimalSeparator());
  notify();
}

void ColorBarRow::SelectBtn_Click() {
  LutTable handOver;
  try {
    handOver = part_.handOver(option_);
  } catch (const std::exception&) {
    showMessage("can't use this LUT, selected LUT causes error ?... please report");
    return;
  }
  if (Selected) Selected(handOver, part_.noDataColor());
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

}  // namespace tintora
