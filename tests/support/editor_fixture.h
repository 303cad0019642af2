#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_model.h"
#include "host/lut_control_model.h"
#include "support/colour_dialog_fakes.h"
#include "support/fakes.h"

namespace tintora::testing {

// The stops' values, first to last.
inline std::vector<float> valuesOf(const LutEditor& e) {
  std::vector<float> v;
  for (int i = 0; i < e.rowCount(); ++i) v.push_back(e.row(i).GetValue());
  return v;
}

// The editor as its LUT control creates it: the default LUT over 0, 100 and 200, handed to the
// control; `received` counts the tables handed over since.
struct EditorFixture : ::testing::Test {
  FakeServices services;
  ScopedColourDialogs colours;
  LUTCtl control;
  LutEditor& editor = control.editor();
  int received = 0;
  void SetUp() override {
    control.LUTChanged = [this](int32_t&, LutTable&) { ++received; };
  }
  // A left (or right) release over the graph at x.
  void release(float x, int button = LutEditor::kLeftButton) { editor.Graph_MouseUp(button, 0, x, 1); }
};

}  // namespace tintora::testing
