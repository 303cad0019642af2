#include "host/exchange_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <unordered_map>

#include "util/numbers.h"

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
      EXPECT_EQ(table.key(row), e.key);

      std::string written;
      table.appendKey(written, row, ',');
      std::string fixed = e.key.isNumber() ? formatFixed(e.key.number(), ',') : e.key.isText() ? e.key.text() : "";
      if (e.key.isText() && fixed.find(',') != std::string::npos) fixed = '"' + fixed + '"';
      EXPECT_EQ(written, fixed);
    }
  }
}

TEST(ExchangeTable, ColorIndexFindsWhatAHashMapFinds) {
  std::mt19937 random(7);
  for (std::size_t room : {std::size_t{0}, std::size_t{3}, std::size_t{5000}}) {
    SCOPED_TRACE(room);
    ColorIndex index;
    index.reset(room);  // fewer than are assigned, too: the index grows
    std::unordered_map<double, int32_t> expected;
    for (int i = 0; i < 5000; ++i) {
      // Quarters, a few repeats, and both zeros.
      const double value = static_cast<double>(random() % 3000) * 0.25 - 100;
      const int32_t color = static_cast<int32_t>(random());
      index.assign(value, color);
      expected[value] = color;
    }
    index.assign(-0.0, 42);
    expected[0.0] = 42;
    index.assign(std::nan(""), 9);
    for (double probe = -200; probe < 800; probe += 0.125) {
      const auto found = expected.find(probe);
      EXPECT_EQ(index.find(probe), found == expected.end() ? 0 : found->second) << probe;
    }
    EXPECT_EQ(index.find(0.0), 42);
    EXPECT_EQ(index.find(std::nan("")), 0);
  }
}

// col.tmp's records become the values table: ascending rows as they stand, otherwise sorted with
// repeats merged and their counts added.
TEST(ExchangeTable, ValuesTableIsAscendingWithoutRepeats) {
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
    const CellTable table = valuesTable(ValuesReading(c.bytes));
    if (c.rows.empty()) {
      EXPECT_FALSE(table.isSized());
      continue;
    }
    ASSERT_EQ(table.rowUpper(), static_cast<int>(c.rows.size()));
    for (int i = 1; i <= table.rowUpper(); ++i) {
      EXPECT_EQ(table.at(i, 1), Cell(c.rows[static_cast<std::size_t>(i - 1)].first));
      EXPECT_EQ(table.at(i, 2), Cell(c.rows[static_cast<std::size_t>(i - 1)].second));
    }
  }
}

}  // namespace tintora
