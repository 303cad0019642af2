#include "host/exchange_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// lut.tmp read field by field with the field reader, one record a line: the cells the export must
// see, and the line the export must write for each (a comma in a text key aside).
struct CellRecord {
  Cell value, key;
};

std::vector<CellRecord> readWithFieldReader(std::string_view bytes, bool& failed) {
  std::vector<CellRecord> out;
  failed = false;
  for (std::size_t start = 0, end = 0; start < bytes.size(); start = skipLineEnd(bytes, end)) {
    end = findLineEnd(bytes, start);
    const std::string_view line = bytes.substr(start, end - start);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    FieldReader fields(line);
    CellRecord record;
    if (!fields.atEnd()) record.value = fields.readField();
    if (!fields.atEnd()) record.key = fields.readField();
    if (!fields.atEnd()) {
      failed = true;
      return out;
    }
    out.push_back(record);
  }
  return out;
}

}  // namespace

// Random lines from the characters that matter to the field syntax: the typed reading gives the
// cells the field reader gives, and the key is written as "Fixed" writes that cell.
TEST(ExchangeTable, TypedReadingAgreesWithTheFieldReader) {
  const char alphabet[] = {'0', '1', '7', '.', '-', 'e', '+', ' ', '\t', '"', ',', 'x', '\r', '\n', '9'};
  std::mt19937 random(16);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(bytes);

    bool failed = false;
    const std::vector<CellRecord> expected = readWithFieldReader(bytes, failed);
    const ExportReading reading(bytes);
    EXPECT_EQ(reading.failure.has_value(), failed);
    const ExportTable& table = reading.table;
    ASSERT_EQ(table.rowUpper(), static_cast<int>(expected.size()));
    for (int row = 1; row <= table.rowUpper(); ++row) {
      const CellRecord& e = expected[static_cast<std::size_t>(row - 1)];
      if (e.value.isText())
        EXPECT_TRUE(std::isnan(table.value(row)));
      else
        EXPECT_EQ(table.value(row), e.value.isNumber() ? e.value.number() : 0.0);

      std::string written;
      table.appendKey(written, row, ',');
      std::string fixed = e.key.isNumber() ? formatFixed(e.key.number(), ',') : e.key.isText() ? e.key.text() : "";
      if (e.key.isText() && fixed.find(',') != std::string::npos) fixed = '"' + fixed + '"';
      EXPECT_EQ(written, fixed);
    }
  }
}

// Every line counts, blank ones too, whichever of CR LF, CR and LF ends it; a last line without an
// end counts. Both readers count alike.
TEST(ExchangeTable, LinesAreCountedAsTheHostWroteThem) {
  const struct {
    const char* bytes;
    int lines;
  } cases[] = {
      {"", 0},         {"1,2", 1},         {"1,2\r\n", 1},     {"1,2\r\n3,4", 2},        {"1,2\n3,4\n", 2},
      {"1,2\r3,4\r", 2}, {"\r\n\r\n", 2}, {"1,2\r\n\n3,4", 3}, {"\xEF\xBB\xBF" "1,2\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ValuesReading(c.bytes).lines, c.lines);
    EXPECT_EQ(ExportReading(c.bytes).lines, c.lines);
  }
  std::string most;
  for (int i = 0; i < 32767; ++i) most += "1,1\r\n";
  EXPECT_EQ(ValuesReading(most).lines, 32767);
  try {
    (void)ExportReading(most + "\r\n");
    ADD_FAILURE() << "a 32768th line must overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::Overflow);
  }
}

// col.tmp's records become the values table: ascending rows as they stand, otherwise sorted with
// repeats merged and their counts added.
TEST(ExchangeTable, OrderedValuesAreAscendingWithoutRepeats) {
  const struct Case {
    const char* name;
    const char* bytes;
    std::vector<std::pair<double, double>> rows;
  } cases[] = {
      {"ascending", "1,5\r\n2,6\r\n3,7\r\n", {{1, 5}, {2, 6}, {3, 7}}},
      {"out of order", "3,1\r\n1,2\r\n2,3\r\n", {{1, 2}, {2, 3}, {3, 1}}},
      {"repeats in order", "1,2\r\n1,3\r\n2,1\r\n", {{1, 5}, {2, 1}}},
      {"repeats apart, negative zero", "2,1\r\n-0,1\r\n2,2\r\n0,4\r\n", {{0, 5}, {2, 3}}},
      {"none", "\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OrderedValues table = orderedValues(ValuesReading(c.bytes));
    ASSERT_EQ(table.values.size(), c.rows.size());
    ASSERT_EQ(table.counts.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(table.values[i], c.rows[i].first);
      EXPECT_EQ(table.counts[i], c.rows[i].second);
    }
  }
}

}  // namespace tintora
