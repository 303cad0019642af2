/*
 * Runs fitNote over a table of LUT and data ranges and compares the whole text, with the decimal
 * separator, including the cases that must give an empty note.
 */
#include "browser/fit_note.h"

#include <gtest/gtest.h>

namespace tintora {

// A preset on 0 to 100 and rates from 0.012 to 0.301 come out in one colour: the row says so.
TEST(FitNote, ARowSaysWhenTheFitHidesTheData) {
  // The share is the narrower span over the wider: 40 to 49 on 0 to 100 is 9 % and gets a note,
  // while 40 to 50 is 10 % and gets none. A span of zero width on either side also gives an empty
  // note.
  const struct {
    float lutLow, lutHigh, dataLow, dataHigh;
    char separator;
    std::string note;
  } cases[] = {
      {0, 100, 0.012f, 0.301f, '.', "the data use 0.3 % of this LUT: Warp fits it to them"},
      {0, 100, 0.012f, 0.301f, ',', "the data use 0,3 % of this LUT: Warp fits it to them"},
      {0, 100, 40, 49, '.', "the data use 9.0 % of this LUT: Warp fits it to them"},
      {0, 100, 40, 50, '.', ""},
      {0, 1, -10, 10, '.', "this LUT covers 5.0 % of the data: Warp fits it to them"},
      {0, 10, -5, 15, '.', ""},
      {0, 100, 140, 1.4e9f, '.', "the data lie outside this LUT: Warp fits it to them"},
      {0.012f, 0.301f, 0.012f, 0.301f, '.', ""},
      {0, 100, 5, 5, '.', ""},
      {7, 7, 0, 10, '.', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lutLow) + "-" + std::to_string(c.lutHigh) + " on " + std::to_string(c.dataLow) +
                 "-" + std::to_string(c.dataHigh));
    EXPECT_EQ(fitNote(c.lutLow, c.lutHigh, c.dataLow, c.dataHigh, c.separator), c.note);
  }
}

}  // namespace tintora
