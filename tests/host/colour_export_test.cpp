#include "host/colour_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <unordered_map>

#include "lut/lut_table.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

constexpr int32_t kBlue = 0xFF0000, kGreen = 0x00FF00, kRed = 0x0000FF;  // COLORREF

// Blue at 0 to green at 100, red outside.
LutEvaluator blueToGreen() {
  const LutTable table = {LutEntry::stop(0, kLin, kBlue, 100), LutEntry::stop(100, kLin, kGreen, 100)};
  return LutEvaluator(table, computeStopSpans(table), kRed);
}

OrderedValues valuesOf(std::vector<double> values) {
  return {values, std::vector<double>(values.size(), 1)};
}

}  // namespace

// Host colours are red x 65536 + green x 256 + blue: blue 255, green 65280, red 16711680, the
// blend halfway 0x80 green and blue. A value the values table lacks gets 0, whatever the LUT says.
TEST(ColourExport, EachLineIsTheKeyAndTheColourOfItsValue) {
  const OrderedValues values = valuesOf({-50, 0, 50, 100, 150, 1e39});
  const ExportReading reading(
      "50,5\r\n"
      "0,\"k\"\r\n"
      "-0,-3.5\r\n"        // -0 is 0
      ",7\r\n"             // an empty value is 0 too
      "100,\"a,b\"\r\n"    // the last stop's own colour; the key keeps its comma inside quotes
      "150,8\r\n"          // known, outside the LUT: the no-data colour
      "-50,9\r\n"
      "7,10\r\n"           // not in the values table
      "\"x\",11\r\n"       // a text value matches nothing
      "1e40,12\r\n"        // past the float range, but never looked at: not found
      "50\r\n");           // no key: nothing before the comma
  ASSERT_FALSE(reading.failure);
  const LutEvaluator evaluator = blueToGreen();
  EXPECT_EQ(exportText(values, evaluator, reading.table, '.'),
            "5.00,32896.00\r\n"
            "k,255.00\r\n"
            "-3.50,255.00\r\n"
            "7.00,255.00\r\n"
            "\"a,b\",65280.00\r\n"
            "8.00,16711680.00\r\n"
            "9.00,16711680.00\r\n"
            "10.00,0.00\r\n"
            "11.00,0.00\r\n"
            "12.00,0.00\r\n"
            ",32896.00\r\n");
  const ExportReading two("50,5\r\n7,-1\r\n");
  EXPECT_EQ(exportText(values, evaluator, two.table, ','), "5,00,32896,00\r\n-1,00,0,00\r\n");

  // A value past the float range that is looked up cannot be coloured: the export's catch-all.
  try {
    exportText(values, evaluator, ExportReading("1e39,1\r\n").table, '.');
    ADD_FAILURE() << "expected an overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::Overflow);
  }
}

// Many values and lines against a hash map from each value to its colour, as a plain export keeps
// it: the search finds what the map finds, both zeros alike, and nothing for a value it lacks.
TEST(ColourExport, FindsWhatAHashMapFinds) {
  const LutTable table = {LutEntry::stop(-100, kLin, kBlue, 0), LutEntry::stop(0, kLog, kGreen, 300),
                          LutEntry::stop(300, kExp, 0xFFFFFF, 600), LutEntry::stop(600, kLin, kRed, 600)};
  const LutEvaluator evaluator(table, computeStopSpans(table), 0x123456);
  std::mt19937 random(7);
  for (int count : {1, 3, 5000}) {
    SCOPED_TRACE(count);
    std::string valuesText;
    for (int i = 0; i < count; ++i)  // quarters, repeats and both zeros, in no order
      valuesText += formatSignedNumber(static_cast<double>(random() % 3000) * 0.25 - 100) + ",1\r\n";
    valuesText += "-0,1\r\n";
    const OrderedValues values = orderedValues(ValuesReading(valuesText));
    std::unordered_map<double, int32_t> expected;
    for (double v : values.values) expected[v] = toHostColor(evaluator.colorAt(static_cast<float>(v)));

    std::string exportBytes, lines;
    int key = 0;
    for (double probe = -200; probe < 800; probe += 0.125) {
      exportBytes += formatSignedNumber(probe) + "," + std::to_string(++key) + "\r\n";
      const auto found = expected.find(probe);
      lines += formatFixed(key, '.') + "," + formatFixed(found == expected.end() ? 0 : found->second, '.') + "\r\n";
    }
    EXPECT_EQ(exportText(values, evaluator, ExportReading(exportBytes).table, '.'), lines);
  }
}

}  // namespace tintora
