/*
 * Hands small byte strings to readClassData and compares what comes back: the distinct values in
 * rising order with their summed counts and the number of notes, or the exact text of the
 * ClassDataError. Both tests walk a table of cases, and the name "data.csv" passed in is what each
 * expected message starts with.
 */
#include "classes/data_reader.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(DataReader, ReadsColTmpAndTablesWithAHeader) {
  // The first case has 3 in two rows, with counts 2 and 1, so it comes back once with count 3. In
  // the second the row 7,1 after "bad" is expected to be absent, while the blank line before 2.5
  // does not end the reading.
  struct Case {
    const char* bytes;
    DataReadOptions options;
    std::vector<double> values, counts;
    std::size_t notes;
  } cases[] = {
      {"\xEF\xBB\xBF" "3,2\r\n1,1\r\n3,1\r\n", {}, {1, 3}, {1, 3}, 0},
      {"1,1\r\r2.5,4\rbad\r7,1\r", {}, {1, 2.5}, {1, 4}, 1},
      {"name,rate\n\"a, b\",2\nc,NA\nd,\ne,2\nf,7.5\n", {"rate", std::nullopt}, {2, 7.5}, {2, 1}, 1},
      {"rate\tn\n2\t10\n3\t0\n", {"rate", "n"}, {2}, {10}, 1},
      {"value\n4\n4\n1\n", {}, {1, 4}, {1, 2}, 0},
      // A plain list of numbers: one object a line, no header.
      {"329.92\n13.3\nNA\n13.3\n", {}, {13.3, 329.92}, {2, 1}, 1},
      // A comma as decimal separator splits a row into more fields than the header has.
      {"v\n1,5\n2.5\n", {}, {2.5}, {1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const DataReading reading = readClassData(c.bytes, c.options, "data.csv");
    EXPECT_EQ(reading.data.values(), c.values);
    EXPECT_EQ(reading.data.counts(), c.counts);
    EXPECT_EQ(reading.notes.size(), c.notes);
  }
}

TEST(DataReader, UnreadableDataSayWhy) {
  // A hex escape takes in every hex digit that follows, so the literals are split after the last
  // escaped byte. The UTF-16 case passes through a const char*, which ends at its first zero byte,
  // so it has to be recognised from the bytes before that.
  struct Case {
    const char* bytes;
    DataReadOptions options;
    const char* message;
  } cases[] = {
      {"", {}, "data.csv: the file holds no values"},
      {"a,b\nx,y\n", {"b", std::nullopt},
       "data.csv: the file holds no values: 1 row without a number (empty, NA or text) left out as no-data (the "
       "first is line 2)"},
      {"v\n1,5\n2,5\n", {},
       "data.csv: the file holds no values: 2 rows with more fields than the header left out as no-data (the first "
       "is line 2); numbers take a point as the decimal separator, not a comma"},
      {"329.92\n13.3\n", {"v", std::nullopt}, "data.csv: line 1 is a number, not a header: there is no column \"v\""},
      {"1,1\n1e39,1\n", {}, "data.csv: line 2: the value 1e39 is beyond the 32-bit range of Tintora's values (about \xC2\xB1" "3.4e38)"},
      {"v,n\n1,-4e38\n", {"v", "n"}, "data.csv: line 2: the count -4e38 is beyond the 32-bit range of Tintora's values (about \xC2\xB1" "3.4e38)"},
      {"\n-1e300\n", {}, "data.csv: line 2: the value -1e300 is beyond the 32-bit range of Tintora's values (about \xC2\xB1" "3.4e38)"},
      {"a,b\n1,2\n", {"c", std::nullopt}, "data.csv: there is no column \"c\" (the columns are a, b)"},
      {"a,b\n1,2\n", {}, "data.csv: say which column holds the values with --column (the columns are a, b)"},
      {"\xFF\xFE" "1\0,\0", {}, "data.csv: the file is UTF-16 text; save it as UTF-8 or ANSI text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      readClassData(c.bytes, c.options, "data.csv");
      // Reached when nothing was thrown; it records the failure and lets the remaining cases run.
      ADD_FAILURE() << "read";
    } catch (const ClassDataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(readClassDataFile("/nonexistent/col.tmp", {}), ClassDataError);
}

}  // namespace
}  // namespace tintora
