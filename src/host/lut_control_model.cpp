/*
 * Stands between the editor and the code that exports colours. SetValues feeds data to the editor,
 * ReceiveLutTable stores the table the editor sends and builds the evaluator from it, and
 * OK_Clicked raises LUTDefined with what was last stored. The stored table and the evaluator are
 * replaced together, so colours read from one match the other.
 */
#include "host/lut_control_model.h"

#include "host/value_grouping.h"

namespace tintora {

LUTCtl::LUTCtl(std::string editorCaption) : editorCaption_(std::move(editorCaption)) {
  createEditor();
  isLoaded_ = false;
  editor_->DefaultLUT();
  editor_->setNoDataColor(0);
}

LUTCtl::~LUTCtl() = default;

void LUTCtl::createEditor() {
  editor_ = std::make_unique<LutEditor>();
  editor_->setCaption(editorCaption_);
  editor_->setOwner(this);
}

LutEditor& LUTCtl::editor() {
  if (!editor_) createEditor();
  return *editor_;
}

void LUTCtl::showCLut() { editor().showModal(); }

void LUTCtl::SetValues(CellTable& values, int32_t noDataValue, uint8_t mode) {
  switch (mode) {
    case 0: InitFromStdArray(editor(), values, noDataValue); break;
    case 1: {
      std::vector<double> list;
      const int column = values.columnLower();
      for (int i = values.rowLower(); i <= values.rowUpper(); ++i) list.push_back(values.at(i, column).toNumber('.'));
      InitFromStraightArray(editor(), list, noDataValue);
      // The numbers go back by position, as the initialiser left the list: with rows from 1, row 3
      // takes list[2].
      for (int i = values.rowLower(); i <= values.rowUpper(); ++i)
        values.at(i, column) = Cell(list[static_cast<std::size_t>(i - values.rowLower())]);
      break;
    }
    case 2: InitFromOrderedArray(editor(), values, noDataValue); break;
    default: break;
  }
  isLoaded_ = true;
}

void LUTCtl::SetValues(const OrderedValues& pairs, int32_t noDataValue) {
  editor().InitFromOrderedArray(pairs, noDataValue);
  isLoaded_ = true;
}

int32_t LUTCtl::NoDataColor() { return editor().noDataColor(); }

void LUTCtl::OK_Clicked(bool&) {
  int32_t color = evaluator_.noDataColor();
  // LUTDefined takes its arguments by reference, so the handler gets copies: whatever it changes
  // in them leaves the stored table and the evaluator as they were.
  LutTable table = storedLut_;
  if (LUTDefined) LUTDefined(color, table);
}

void LUTCtl::ReceiveLutTable(const LutTable& table) {
  storedLut_ = table;
  int32_t color = editor().noDataColor();
  evaluator_ = LutEvaluator(storedLut_, computeStopSpans(storedLut_), color);
  LutTable copy = table;
  if (LUTChanged) LUTChanged(color, copy);
}

void LUTCtl::ReturnLutTable() { editor().SetLutTable(storedLut_); }

}  // namespace tintora
