/*
 * Checks both directions of the file exchange: a layer written as lines of values and of objects,
 * and the returned lines read back as one colour per object. An object's key is its position in
 * the layer counted from 1, and both directions rely on it. Reading is all or nothing, since one
 * bad or absent line leaves the whole layer uncoloured.
 */
#include "hostapp/map_exchange.h"

#include <gtest/gtest.h>

namespace tintora {

namespace {

MapObject valued(double value) {
  MapObject object;
  object.valueKind = MapObject::Value::Number;
  object.value = value;
  return object;
}

MapObject kind(MapObject::Value value) {
  MapObject object;
  object.valueKind = value;
  return object;
}

}  // namespace

// Distinct values ascending with their counts; one line per valued object keyed by its number in the
// layer; objects without a number are left out; -0 is 0; no exponents.
TEST(MapExchange, TheFilesAreWrittenExactly) {
  MapLayer layer;
  // Positions 3 and 6 have no number, so the object lines skip those keys and run 1, 2, 4, 5, 7,
  // 8, 9: seven lines. The two 0.5 share one value line with count 2, which leaves six.
  layer.objects = {valued(0.5),  valued(0.25),      kind(MapObject::Value::Missing),
                   valued(0.5),  valued(-0.0),      kind(MapObject::Value::NotANumber),
                   valued(1e-7), valued(1234567.5), valued(-2)};
  const ExchangeFiles files = writeExchange(layer);
  EXPECT_EQ(files.values, "-2,1\r\n0,1\r\n0.0000001,1\r\n0.25,1\r\n0.5,2\r\n1234567.5,1\r\n");
  EXPECT_EQ(files.objects, "0.5,1\r\n0.25,2\r\n0.5,4\r\n0,5\r\n0.0000001,7\r\n1234567.5,8\r\n-2,9\r\n");
  EXPECT_EQ(files.valueCount, 6);
  EXPECT_EQ(files.objectCount, 7);
}

TEST(MapExchange, MoreObjectsThanTheExchangeHoldsAreRefused) {
  MapLayer layer;
  // The objects share one value, so the value file has a single line and it is the number of
  // objects that reaches the limit. The limit itself is accepted and one more throws.
  layer.objects.assign(kMaxExchangeLines, valued(1));
  EXPECT_EQ(writeExchange(layer).objectCount, kMaxExchangeLines);
  layer.objects.push_back(valued(2));
  EXPECT_THROW(writeExchange(layer), LayerError);
}

// Tintora's values are 32-bit floats and it refuses a larger one with "Overflow" after the user's
// work; the host refuses it first and names the object. The largest float itself still goes.
TEST(MapExchange, ValuesBeyondTheFloatRangeAreRefusedWithTheKey) {
  MapLayer layer;
  // The second value is the largest finite 32-bit float written as a double; the third is about
  // three times as far out on the negative side.
  layer.objects = {valued(1), valued(3.4028234663852886e38), valued(-1e39)};
  layer.objects[2].key = "FJI";
  layer.objects[2].valueText = "-1e39";
  try {
    writeExchange(layer);
    ADD_FAILURE() << "written";
  } catch (const LayerError& e) {
    EXPECT_STREQ(e.what(), "object FJI has the value -1e39, beyond the 32-bit range of Tintora's values (about ±3.4e38)");
  }
  layer.objects.pop_back();
  EXPECT_EQ(writeExchange(layer).objectCount, 2);
}

TEST(MapExchange, ColoursReadBackInEitherDecimalSeparator) {
  MapLayer layer;
  layer.objects = {valued(1), valued(2), kind(MapObject::Value::Missing)};
  const std::vector<int32_t> expected{16711680, 255, kNoColour};
  // With decimal commas a line splits into four pieces, "1" "00" "16711680" "00", which pair up as
  // key 1 and colour 16711680. The third file has its lines reversed, so a colour must be placed
  // by its key and not by its line.
  const char* files[] = {
      "1.00,16711680.00\r\n2.00,255.00\r\n", "1,00,16711680,00\r\n2,00,255,00\r\n", "2.00,255.00\n\n1.00,16711680.00\n",
      "1,00,16711680,00\r2,00,255,00",       " 1.00 , 16711680.00 \r\n2,255\r\n",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const ColourReading reading = readColours(file, layer);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colours, expected);
  }
}

TEST(MapExchange, BadLinesAreNamedAndNoColourIsTaken) {
  MapLayer layer;
  layer.objects = {valued(1), valued(2), kind(MapObject::Value::Missing)};
  const struct {
    const char* file;
    int line;
    std::string error;
  } cases[] = {
      {"1.00,16711680.00\r\nred,blue\r\n", 2, "lut.tmp line 2: \"red,blue\" is not a key and a colour"},
      {"1,00,255\r\n2.00,255.00\r\n", 1, "lut.tmp line 1: \"1,00,255\" is not a key and a colour"},
      {"1,0a,255,00\r\n", 1, "lut.tmp line 1: \"1,0a,255,00\" is not a key and a colour"},
      {"1.00,255.00\r\n3.00,0.00\r\n", 2, "lut.tmp line 2: key 3 was not written"},
      {"9.00,0.00\r\n", 1, "lut.tmp line 1: key 9 was not written"},
      {"1.50,0.00\r\n", 1, "lut.tmp line 1: key 1.5 was not written"},
      {"1.00,16777216.00\r\n", 1, "lut.tmp line 1: colour 16777216 is not a colour"},
      {"1,00,-1,00\r\n", 1, "lut.tmp line 1: colour -1 is not a colour"},
      {"1.00,255.00\r\n", 2, "lut.tmp line 2: the file ends with 1 of the 2 objects coloured"},
      {"", 1, "lut.tmp line 1: the file ends with 0 of the 2 objects coloured"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ColourReading reading = readColours(c.file, layer);
    EXPECT_EQ(reading.error, c.error);
    EXPECT_EQ(reading.errorLine, c.line);
    // Good lines before the bad one give no colour either: the result still has an entry for each
    // of the three objects, all without colour.
    EXPECT_EQ(reading.colours, std::vector<int32_t>(3, kNoColour));
  }
}

}  // namespace tintora
