#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_owner.h"
#include "lut/lut_table.h"
#include "util/cell_table.h"

namespace tintora {

// The LUT editor's state: its stops, data range, no-data colour and the exchange of tables with its
// owner. The window shows it and calls its operations.
class LutEditor {
 public:
  struct Stop {
    float value = 0;
    uint8_t method = kLin;
    int32_t color = 0;
    float lowLimit = 0;
    float highLimit = 0;
    bool locked = false;
  };

  LutEditor();

  // Window hooks, set by the view: a modal show that returns when the editor is hidden, and the hide.
  std::function<void()> showModalHook;
  std::function<void()> hideHook;
  // Raised after the stops, the range or the no-data colour changed, so views repaint.
  std::function<void()> changed;

  void setOwner(EditorOwner* owner) { owner_ = owner; }
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption) { caption_ = caption; }

  void DefaultLUT();
  void InitFromOrderedArray(const CellTable& pairs, int32_t ignored);
  void InitFromStraightArray(std::vector<double>& values, int32_t noDataValue);
  void InitFromStdArray(const CellTable& grid, int32_t noDataValue);
  std::vector<float> AltiArrays() const { return dataValues_; }

  void sendLutTable();
  void SetLutTable(const LutTable& table);
  const LutTable& lutTable() const { return lutTable_; }

  int32_t noDataColor() const { return noDataColor_; }
  void setNoDataColor(int32_t color);

  float dataMin() const { return dataMin_; }
  float dataMax() const { return dataMax_; }
  float maxCount() const { return maxCount_; }
  const std::vector<Stop>& stops() const { return stops_; }

  void showModal();
  void hide();

  // The confirming buttons and the close box.
  void OK_Click();
  void Cancel_Click();
  void closeRequested();

 private:
  void BuildLutTable();
  void RestoreFromOwner();
  void ResetRangeAndScale();
  void notify();

  EditorOwner* owner_ = nullptr;
  std::string caption_ = "Palettina";
  std::vector<Stop> stops_;
  std::vector<float> dataValues_;
  LutTable lutTable_;
  float dataMin_ = 0, dataMax_ = 0, maxCount_ = -9999999.0f;
  int32_t noDataColor_ = 0x00C0FFC0;
};

}  // namespace tintora
