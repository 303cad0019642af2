#include <gtest/gtest.h>

#include <string>

#include "ramps/ramp_files.h"
#include "support/build_paths.h"

namespace tintora {

// The presets the program ships: each loads, runs from 0 to 100 (the browser fits it to the data),
// and the classed ones step from class to class.
TEST(Presets, EveryPresetLoadsOnTheHundredScale) {
  const std::string folder = std::string(TINTORA_TEST_DATA) + "/../../data/myLuts/presets/";
  const char* continuous[] = {"viridis", "magma",   "inferno", "plasma", "cividis", "turbo", "batlow", "lapaz",
                              "oslo",    "lajolla", "thermal", "vik",    "roma",    "broc",  "balance"};
  const char* classed[] = {"YlOrRd", "YlGnBu", "Blues",  "Greens", "Greys", "RdBu",
                           "BrBG",   "PuOr",   "RdYlBu", "Set2",   "Dark2", "Paired"};
  auto check = [&](const char* name, bool classes) {
    SCOPED_TRACE(name);
    const Ramp ramp = readRampFile(folder + name + ".lut", std::nullopt).ramps.at(0);
    ASSERT_GE(ramp.table.size(), 2u);
    EXPECT_EQ(ramp.table.front().value, 0);
    EXPECT_EQ(ramp.table.back().value, 100);
    for (std::size_t k = 0; k + 1 < ramp.table.size(); ++k)
      EXPECT_EQ(ramp.table[k].method, classes ? kNone : kLin) << "stop " << k + 1;
  };
  for (const char* name : continuous) check(name, false);
  for (const char* name : classed) check(name, true);
}

}  // namespace tintora
