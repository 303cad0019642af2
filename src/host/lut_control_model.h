#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "editor/editor_owner.h"
#include "lut/color_eval.h"
#include "lut/lut_table.h"
#include "util/cell_table.h"

namespace tintora {

// The LUT control: owns the editor, feeds it the data values, keeps the last table the editor sent
// with its stop spans and no-data colour, and evaluates colours against it.
class LUTCtl : public EditorOwner {
 public:
  // Both events carry the no-data colour and the table, by reference, and are raised synchronously.
  std::function<void(int32_t&, LutTable&)> LUTChanged;
  std::function<void(int32_t&, LutTable&)> LUTDefined;

  // Creates the editor, builds its default LUT and sets its no-data swatch to black.
  explicit LUTCtl(std::string editorCaption = "Palettina");
  ~LUTCtl() override;

  LutEditor& editor();

  void showCLut();
  // mode 0: a grid of values; 1: a list of values in the table's first column (sorted in place);
  // 2: rows of value and count. Any other mode calls no initialiser. Always marks the control loaded.
  // Modes 0 and 1 serve a host window that holds one value per object rather than counted values.
  void SetValues(CellTable& values, int32_t noDataValue, uint8_t mode);
  // Mode 2 with the values file's typed columns, as the start-up window hands them over.
  void SetValues(const OrderedValues& pairs, int32_t noDataValue);
  bool loaded() const { return isLoaded_; }
  int32_t NoDataColor();
  void OK_Clicked(bool& flag) override;
  // The colours of the values: the stored table with its stop spans and the no-data colour stored
  // with it (the no-data colour alone before the first table). The export colours every value by it.
  const LutEvaluator& evaluator() const { return evaluator_; }
  // The table the editor last sent, which the export colours by.
  const LutTable& storedLut() const { return storedLut_; }

  void ReceiveLutTable(const LutTable& table) override;
  void ReturnLutTable() override;

 private:
  void createEditor();

  std::string editorCaption_;
  std::unique_ptr<LutEditor> editor_;
  LutTable storedLut_;
  bool isLoaded_ = false;
  LutEvaluator evaluator_;
};

}  // namespace tintora
