#pragma once

#include "lut/lut_table.h"

namespace tintora {

// What the editor may call on the LUT control that owns it.
class EditorOwner {
 public:
  virtual ~EditorOwner() = default;
  virtual void ReceiveLutTable(const LutTable& table) = 0;
  virtual void ReturnLutTable() = 0;
  virtual void OK_Clicked(bool& flag) = 0;
};

}  // namespace tintora
