/*
 * Checks the text form of a LUT and what loading it back gives, including damaged files and failed
 * writes. The text is a header with the no-data colour and the stop count, then four numbers for
 * each stop. LoadLut reports through its two output arguments and a shown message, so the tests
 * fill those arguments with marker values first and look at both afterwards. FakeServices supplies
 * the folder, the decimal separator and the record of messages; it is not passed to the calls, so
 * it has to be alive around them.
 */
#include "lut/lut_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fakes.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;
using testing::FakeServices;

// The final true marks a stop that is really there; kEmpty differs from a row of zeros by that
// flag.
LutEntry row(double value, double method, double color, double upper) {
  return {value, method, color, upper, true};
}
// What a loaded table holds in a place that the header counted but no complete row filled.
const LutEntry kEmpty{0, 0, 0, 0, false};

// Messages shown, as "title|text".
std::vector<std::string> shownMessages(const FakeServices& services) {
  std::vector<std::string> out;
  for (const auto& m : services.messages.shown) out.push_back(m.title + "|" + m.text);
  return out;
}

}  // namespace

// A number that is not negative has a space where the minus sign would stand, and a zero before
// the point is dropped: 0.5 becomes " .5" and -0.25 becomes "-.25". The comma already separates
// fields, so the text must stay the same when the locale's decimal separator is a comma.
TEST(LutFile, WritesTheSignedNumberFormInEveryLocale) {
  const LutTable table = {row(-0.25, 0, 0, 12), row(0.5, 2, 16711680, 3.14159), row(50, 1, 65280, 100),
                          row(1234.5678, 5, 16777215, 0.004)};
  const std::string expected =
      " 16777215,4\r\n"
      "-.25, 0, 0, 12\r\n"
      " .5, 2, 16711680, 3.14159\r\n"
      " 50, 1, 65280, 100\r\n"
      " 1234.5678, 5, 16777215, .004\r\n";
  for (char separator : {'.', ','}) {
    SCOPED_TRACE(std::string("decimal separator ") + separator);
    FakeServices services;
    services.separator.decimal = separator;
    ASSERT_TRUE(writeLutFile(services.file("a.lut"), 16777215, table));
    EXPECT_EQ(services.read("a.lut"), expected);
    EXPECT_TRUE(services.messages.shown.empty());
  }
}

TEST(LutFile, NegativeNoDataColourAndLargeValues) {
  FakeServices services;
  const LutTable table = {row(1e15, 0, 255, 2.5e15), row(-3.005, 4, 0, -1e-3)};
  // The space after a comma is the sign place of the next number, so a negative one follows its
  // comma directly, as in "0,-.001". Large values take an exponent without a point, and an empty
  // table is still written as a header with the count 0.
  EXPECT_EQ(lutFileText(-1, table), "-1,2\r\n 1E+15, 0, 255, 2.5E+15\r\n-3.005, 4, 0,-.001\r\n");
  EXPECT_EQ(lutFileText(0, {}), " 0,0\r\n");
}

// Stops keep their values through a save: the editor's 32-bit stops with a float's shortest digits
// (the sample rates 0.012 to 0.301 stay those), other values with a double's.
TEST(LutFile, ReadsBackExactlyWhatWasWritten) {
  const LutTable editorStops = {LutEntry::stop(0.004f, 0, 0, 0.012f), LutEntry::stop(0.012f, 3, 65280, 0.301f),
                                LutEntry::stop(0.301f, 5, 16777215, 0.301f)};
  // 0.1 + 0.2 is 0.30000000000000004 and 1.0000000000000002 is the next double above 1, so a
  // writer that gave fewer than 17 significant digits would lose them.
  const LutTable doubles = {row(0.004, 0, 0, 0.5), row(0.1 + 0.2, 3, 65280, 1234.5678),
                            row(-1e-7, 5, 16777215, 1.0000000000000002)};
  for (char separator : {'.', ','}) {
    SCOPED_TRACE(std::string("decimal separator ") + separator);
    FakeServices services;
    services.separator.decimal = separator;
    EXPECT_EQ(lutFileText(1, editorStops),
              " 1,3\r\n .004, 0, 0, .012\r\n .012, 3, 65280, .301\r\n .301, 5, 16777215, .301\r\n");
    for (const LutTable* tablePointer : {&editorStops, &doubles}) {
      const LutTable& table = *tablePointer;
      ASSERT_TRUE(writeLutFile(services.file("r.lut"), 8421504, table));
      // The old row must be gone after the load, which shows that loading replaces the table and
      // does not append to it.
      LutTable loaded = {row(9, 9, 9, 9)};
      int32_t noData = 0;
      LoadLut(services.file("r.lut"), loaded, noData);
      EXPECT_TRUE(services.messages.shown.empty());
      EXPECT_EQ(noData, 8421504);
      ASSERT_EQ(loaded.size(), table.size());
      for (std::size_t i = 0; i < table.size(); ++i) {
        // The editor takes a loaded stop as a 32-bit float, the fitting as it stands.
        const bool single = tablePointer == &editorStops;
        for (auto field : {&LutEntry::value, &LutEntry::method, &LutEntry::color, &LutEntry::upper}) {
          if (single)
            EXPECT_EQ(float(loaded[i].*field), float(table[i].*field)) << "stop " << i;
          else
            EXPECT_EQ(loaded[i].*field, table[i].*field) << "stop " << i;
        }
      }
    }
  }
  FakeServices services;
  EXPECT_EQ(lutFileText(0, {row(0.1 + 0.2, 0, 0, -1e-7)}), " 0,1\r\n .30000000000000004, 0, 0,-1E-07\r\n");
}

TEST(LutFile, ReplacesTheOldFileWhole) {
  FakeServices services;
  // The old content is far longer than the new text, so writing over it in place without cutting
  // it off would leave a tail of x.
  services.write("w.lut", std::string(5000, 'x'));
  ASSERT_TRUE(writeLutFile(services.file("w.lut"), 0, {row(1, 0, 0, 1)}));
  EXPECT_EQ(services.read("w.lut"), " 0,1\r\n 1, 0, 0, 1\r\n");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(services.folder.folder), fs::directory_iterator()), 1);
}

TEST(LutFile, AFailedWriteShowsOneMessageAndKeepsTheOldFile) {
  FakeServices services;
  services.write("ro.lut", "old content");
  // Only the file loses its write permission. Its folder stays writable, where a rename over the
  // file could succeed on POSIX systems, and the write must still be refused.
  fs::permissions(services.file("ro.lut"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string missing = services.file("nowhere/x.lut");
  struct Case {
    std::string path, report;
  } cases[] = {{services.file("ro.lut"), "Path/File access error"}, {missing, "Path not found"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Both cases share one message list; without clearing it the second would find two messages.
    services.messages.shown.clear();
    EXPECT_FALSE(writeLutFile(c.path, 0, {row(1, 0, 0, 1)}));
    // The title is empty, so the joined form starts with the bar.
    EXPECT_EQ(shownMessages(services), std::vector<std::string>{"|Can't access: " + c.path + "\n" + c.report});
  }
  EXPECT_EQ(services.read("ro.lut"), "old content");
  // A failed write must not create the missing folder, and the count of one entry below shows that
  // no temporary file stayed behind.
  EXPECT_FALSE(fs::exists(services.file("nowhere")));
  EXPECT_EQ(std::distance(fs::directory_iterator(services.folder.folder), fs::directory_iterator()), 1);
}

// What a file loads as: the table, the no-data colour and the "LoadLut" report, if any.
struct LoadCase {
  const char* name;
  // A std::string rather than a C string, because the binary and UTF-16 cases contain zero bytes
  // and pass their length explicitly.
  std::string bytes;
  LutTable table;
  int32_t noData;
  std::string report;  // empty: no message
};

class LutFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LutFileLoad, LoadsWhatTheFileHolds) {
  const LoadCase& c = GetParam();
  FakeServices services;
  services.write("in.lut", c.bytes);
  // Neither marker is a value that a case file holds in these places, so finding 7s or 42
  // afterwards means that the load left that argument alone.
  LutTable table = {row(7, 7, 7, 7)};
  int32_t noData = 42;
  LoadLut(services.file("in.lut"), table, noData);
  EXPECT_EQ(table, c.table);
  EXPECT_EQ(noData, c.noData);
  if (c.report.empty()) {
    EXPECT_TRUE(services.messages.shown.empty());
  } else {
    EXPECT_EQ(shownMessages(services), std::vector<std::string>{"LoadLut|" + c.report});
  }
}

// Equals the marker row the test starts with; a case expects it when the load fails before the
// table is replaced.
const LutTable kOld = {row(7, 7, 7, 7)};

// How far a load got decides what it leaves behind. A bad no-data colour changes nothing; a bad
// count, such as 32768, keeps the old table but has already set the colour. Once the count is
// accepted the table has that size, rows before a bad one stay, and the bad row is empty. Fields
// are read across line ends, four to a stop. Running out between stops is accepted silently, but
// running out within one is error 62, and a stop beyond the count is error 9. The names become
// part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LutFileLoad,
    ::testing::Values(
        LoadCase{
            "Written", " 255,2\r\n 1, 0, 10, 2\r\n 2, 1, 20, 2\r\n", {row(1, 0, 10, 2), row(2, 1, 20, 2)}, 255, ""},
        LoadCase{"LfAndCrEnds", "-1,2\n1,0,10,2\r2,1,20,2", {row(1, 0, 10, 2), row(2, 1, 20, 2)}, -1, ""},
        LoadCase{"FieldsNotLinesMakeRows",
                 "0,2\r\n1,0\r\n10,2,2\r\n1,20,2\r\n",
                 {row(1, 0, 10, 2), row(2, 1, 20, 2)},
                 0,
                 ""},
        LoadCase{"FewerStopsThanCount", "5,3\r\n1,0,10,2\r\n", {row(1, 0, 10, 2), kEmpty, kEmpty}, 5, ""},
        LoadCase{"HeaderOnly", "5,2\r\n", {kEmpty, kEmpty}, 5, ""},
        LoadCase{"MoreStopsThanCount",
                 "5,1\r\n1,0,10,2\r\n2,1,20,2\r\n",
                 {row(1, 0, 10, 2)},
                 5,
                 "Error: 9. Subscript out of range"},
        LoadCase{"StopCutShort",
                 "5,2\r\n1,0,10,2\r\n2,1\r\n",
                 {row(1, 0, 10, 2), kEmpty},
                 5,
                 "Error: 62. Input past end of file"},
        LoadCase{"QuotedField",
                 "5,3\r\n1,0,10,2\r\n2,\"1\",20,2\r\n3,0,0,3\r\n",
                 {row(1, 0, 10, 2), kEmpty, kEmpty},
                 5,
                 "Error: 13. Type mismatch"},
        LoadCase{"TextField", "5,2\r\n1,0,red,2\r\n", {kEmpty, kEmpty}, 5, "Error: 13. Type mismatch"},
        LoadCase{"EmptyFieldsAreZero", "5,1\r\n,,,\r\n", {row(0, 0, 0, 0)}, 5, ""},
        LoadCase{"ZeroCount", "5,0\r\n", {}, 5, ""}, LoadCase{"NegativeCount", "5,-3\r\n", {}, 5, ""},
        LoadCase{"StopsAfterAZeroCount", "5,0\r\n1,0,10,2\r\n", {}, 5, "Error: 9. Subscript out of range"},
        LoadCase{"CountOverflows", "5,32768\r\n1,0,10,2\r\n", kOld, 5, "Error: 6. Overflow"},
        LoadCase{"HugeCount", "5,1E+300\r\n", kOld, 5, "Error: 6. Overflow"},
        LoadCase{"NoDataColourOverflows", "2147483648,1\r\n1,0,10,2\r\n", kOld, 42, "Error: 6. Overflow"},
        LoadCase{"NoDataColourIsText", "white,1\r\n", kOld, 42, "Error: 13. Type mismatch"},
        LoadCase{
            "HugeAndTinyStopNumbers", "0,1\r\n1E+300,-1E-300,1E+308,-0\r\n", {row(1e300, -1e-300, 1e308, 0)}, 0, ""},
        LoadCase{"OutOfRangeNumberIsText", "0,1\r\n1E+999,0,0,0\r\n", {kEmpty}, 0, "Error: 13. Type mismatch"},
        LoadCase{"EmptyFile", "", kOld, 42, "Error: 62. Input past end of file"},
        LoadCase{"Binary", std::string("\0\x01\xff,\x80", 5), kOld, 42, "Error: 13. Type mismatch"},
        LoadCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF 255,1\r\n 1, 0, 10, 2\r\n", {row(1, 0, 10, 2)}, 255, ""},
        LoadCase{"Utf16",
                 std::string("\xFF\xFE"
                             "2\0"
                             "5\0"
                             ",\0"
                             "1\0",
                             10),
                 kOld, 42, "Error: 13. The file is UTF-16 text; save it as ANSI or UTF-8 text"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// An empty path is silent, unlike a path to a file that does not exist, which is reported as error
// 53.
TEST(LutFile, AnEmptyPathLoadsNothing) {
  FakeServices services;
  LutTable table = kOld;
  int32_t noData = 42;
  LoadLut("", table, noData);
  EXPECT_EQ(table, kOld);
  EXPECT_EQ(noData, 42);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST(LutFile, AMissingFileIsReportedAndChangesNothing) {
  FakeServices services;
  LutTable table = kOld;
  int32_t noData = 42;
  LoadLut(services.file("none.lut"), table, noData);
  EXPECT_EQ(table, kOld);
  EXPECT_EQ(noData, 42);
  EXPECT_EQ(shownMessages(services), std::vector<std::string>{"LoadLut|Error: 53. File not found"});
}

// 32767 is the largest signed 16-bit number and the largest count a header may give.
TEST(LutFile, AFullTableOf32767StopsLoadsAndOneMoreOverflows) {
  FakeServices services;
  std::string full = " 0,32767\r\n";
  for (int i = 1; i <= 32767; ++i) full += " " + std::to_string(i) + ", 0, 0, 1\r\n";
  services.write("full.lut", full);
  LutTable table;
  int32_t noData = 1;
  LoadLut(services.file("full.lut"), table, noData);
  EXPECT_TRUE(services.messages.shown.empty());
  ASSERT_EQ(table.size(), 32767u);
  EXPECT_EQ(table.back(), row(32767, 0, 0, 1));

  // The header still says 32767, so only the surplus row is wrong. It is reported as an overflow,
  // not as the subscript error of MoreStopsThanCount, because the row number 32768 itself passes
  // the 16-bit limit.
  services.write("more.lut", full + " 32768, 0, 0, 1\r\n");
  LoadLut(services.file("more.lut"), table, noData);
  EXPECT_EQ(shownMessages(services), std::vector<std::string>{"LoadLut|Error: 6. Overflow"});
  ASSERT_EQ(table.size(), 32767u);
  EXPECT_EQ(table.back(), row(32767, 0, 0, 1));
}

}  // namespace tintora
