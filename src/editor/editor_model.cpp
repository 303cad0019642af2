#include "editor/editor_model.h"

#include <algorithm>
#include <cmath>

#include "util/numbers.h"
#include "util/services.h"

namespace tintora {

namespace {
constexpr int32_t kBlack = 0x00000000;
constexpr int32_t kWhite = 0x00FFFFFF;

}  // namespace

LutEditor::LutEditor() {
  stops_.resize(2);
  stops_[0].locked = true;
  stops_[1].locked = true;
}

void LutEditor::notify() {
  if (changed) changed();
}

void LutEditor::DefaultLUT() {
  CellTable pairs(1, 3, 1, 2);
  const double sample[3][2] = {{0, 1}, {100, 100}, {200, 50}};
  for (int i = 0; i < 3; ++i) {
    pairs.at(i + 1, 1) = Cell(sample[i][0]);
    pairs.at(i + 1, 2) = Cell(sample[i][1]);
  }
  InitFromOrderedArray(pairs, -1);
}

void LutEditor::InitFromOrderedArray(const CellTable& pairs, int32_t) {
  const char sep = '.';
  const int n = pairs.rowUpper();
  dataValues_.clear();
  maxCount_ = -9999999.0f;
  for (int i = pairs.rowLower(); i <= n; ++i) {
    dataValues_.push_back(toSingle(pairs.at(i, 1).toNumber(sep)));
    maxCount_ = std::max(maxCount_, toSingle(pairs.at(i, 2).toNumber(sep)));
  }
  if (dataValues_.empty()) return;
  dataMin_ = dataValues_.front();
  dataMax_ = dataValues_.back();
  ResetRangeAndScale();
  sendLutTable();
}

void LutEditor::InitFromStraightArray(std::vector<double>& values, int32_t noDataValue) {
  std::sort(values.begin(), values.end());
  dataValues_.clear();
  for (double v : values) {
    const float rounded = static_cast<float>(roundHalfEven(v));
    if (rounded == static_cast<float>(noDataValue)) continue;
    if (dataValues_.empty() || dataValues_.back() != rounded) dataValues_.push_back(rounded);
  }
  if (dataValues_.empty()) return;
  dataMin_ = dataValues_.front();
  dataMax_ = dataValues_.back();
  ResetRangeAndScale();
  sendLutTable();
}

void LutEditor::InitFromStdArray(const CellTable& grid, int32_t) {
  dataValues_.clear();
  for (int c = grid.columnLower(); c <= grid.columnUpper(); ++c)
    for (int r = grid.rowLower(); r <= grid.rowUpper(); ++r)
      dataValues_.push_back(toSingle(grid.at(r, c).toNumber('.')));
  std::sort(dataValues_.begin(), dataValues_.end());
  dataValues_.erase(std::unique(dataValues_.begin(), dataValues_.end()), dataValues_.end());
  if (dataValues_.empty()) return;
  dataMin_ = dataValues_.front();
  dataMax_ = dataValues_.back();
  ResetRangeAndScale();
  sendLutTable();
}

void LutEditor::ResetRangeAndScale() {
  Stop& first = stops_.front();
  first.value = first.lowLimit = first.highLimit = dataMin_;
  first.locked = true;
  first.color = kBlack;
  Stop& last = stops_.back();
  last.value = last.lowLimit = last.highLimit = dataMax_;
  last.locked = true;
  last.color = kWhite;
  notify();
}

void LutEditor::BuildLutTable() {
  lutTable_.clear();
  for (std::size_t i = 0; i < stops_.size(); ++i) {
    const Stop& s = stops_[i];
    lutTable_.push_back(LutEntry::stop(s.value, s.method, s.color, s.highLimit));
  }
}

void LutEditor::sendLutTable() {
  BuildLutTable();
  if (owner_) owner_->ReceiveLutTable(lutTable_);
}

void LutEditor::SetLutTable(const LutTable& table) {
  if (table.size() < 2) return;
  stops_.assign(table.size(), Stop{});
  for (std::size_t i = 0; i < table.size(); ++i) {
    Stop& s = stops_[i];
    const LutEntry& e = table[i];
    s.value = static_cast<float>(e.value);
    s.method = static_cast<uint8_t>(e.method);
    s.color = static_cast<int32_t>(e.color);
    s.lowLimit = static_cast<float>(table[i == 0 ? 0 : i - 1].value);
    s.highLimit = static_cast<float>(table[std::min(i + 1, table.size() - 1)].value);
    s.locked = i == 0 || i + 1 == table.size();
  }
  stops_.front().lowLimit = stops_.front().highLimit = stops_.front().value;
  stops_.back().lowLimit = stops_.back().highLimit = stops_.back().value;
  BuildLutTable();
  notify();
}

void LutEditor::setNoDataColor(int32_t color) {
  noDataColor_ = color;
  notify();
}

void LutEditor::RestoreFromOwner() {
  if (owner_) owner_->ReturnLutTable();
}

void LutEditor::showModal() {
  if (showModalHook) showModalHook();
}

void LutEditor::hide() {
  if (hideHook) hideHook();
}

void LutEditor::OK_Click() {
  sendLutTable();
  bool flag = true;
  if (owner_) owner_->OK_Clicked(flag);
  hide();
}

void LutEditor::Cancel_Click() {
  RestoreFromOwner();
  endProgram();
}

void LutEditor::closeRequested() { endProgram(); }

}  // namespace tintora
