#include "legend/legend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lut/channels.h"

namespace tintora {

namespace {
// Stops at `values`, all with `method`, greys rising.
LutTable stopsAt(const std::vector<float>& values, uint8_t method) {
  LutTable table;
  for (std::size_t k = 0; k < values.size(); ++k)
    table.push_back(LutEntry::stop(values[k], method, int32_t(0x101010 * (k + 1)), values[k]));
  return table;
}
}  // namespace

TEST(Legend, TheRangeLabelRule) {
  const NumberStyle german{",", "."};
  EXPECT_EQ(rangeLabel(0.06, 0.12, false, false, 2), "0.06 – 0.12");
  EXPECT_EQ(rangeLabel(0, 0.06, true, false, 2), "< 0.06");
  EXPECT_EQ(rangeLabel(0.12, 0, false, true, 2), "≥ 0.12");
  EXPECT_EQ(rangeLabel(1.5, 3, false, false, std::nullopt), "1.5 – 3");
  EXPECT_EQ(rangeLabel(4, 4, false, false, std::nullopt), "4");
  EXPECT_EQ(rangeLabel(1234.5, 2000, false, false, 1, german), "1.234,5 – 2.000,0");
}

// Classes for one to nine hard-edged intervals; more, or one that blends, make a bar with round
// ticks, and marks at the stops while there are few.
TEST(Legend, StopsShowClassesOrABar) {
  const struct {
    std::vector<float> stops;
    uint8_t method;
    bool classes;
    std::size_t marks;
  } cases[] = {
      {{0, 1}, kNone, true, 0},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kNone, true, 0},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kNone, false, 0},
      {{0, 1, 2}, kLin, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stops.size());
    const Legend legend = stopsLegend(stopsAt(c.stops, c.method), 0, nullptr);
    EXPECT_EQ(legend.classes, c.classes);
    EXPECT_EQ(legend.rows.size(), c.stops.size() - 1);
    EXPECT_EQ(legend.marks.size(), c.marks);
    EXPECT_EQ(legend.ticks.empty(), c.classes);
  }
  const Legend bar = stopsLegend(stopsAt({0, 1, 2}, kLin), 0, nullptr);
  EXPECT_EQ(bar.colourAt(2), 0x303030) << "the bar ends in the last stop's colour";
  EXPECT_EQ(bar.colourAt(1), 0x202020);
}

// A stop's label gives it back as written, with the decimals its neighbours need; the rest row
// comes from the counts.
TEST(Legend, StopLabelsAndCounts) {
  const StopCounts counts{{3, 5}, 2, {}, {}};
  const Legend legend = stopsLegend(stopsAt({0.02f, 0.1f, 0.38f}, kNone), 0x0000ff, &counts);
  ASSERT_EQ(legend.rows.size(), 2u);
  EXPECT_EQ(legend.rows[0].label, "0.02 – 0.10");
  EXPECT_EQ(legend.rows[1].label, "0.10 – 0.38");
  EXPECT_EQ(legend.rows[1].count, 5);
  EXPECT_EQ(legend.rows[0].colour, toHostColor(0x101010));
  ASSERT_TRUE(legend.rest);
  EXPECT_EQ(legend.rest->label, "outside the end stops");
  EXPECT_EQ(legend.rest->colour, 0xff0000) << "the no-data colour, as the host writes it";
}

// With the data, a bound is the roundest number in the values' gap around its stop: a centre of 0
// whose zeros the classes put below shows as 0 (its stop lies at 0.05, between 0 and 0.1).
TEST(Legend, StopLabelsFromTheData) {
  StopCounts counts{{3, 2}, 0, {-0.2f, -0.1f, 0, 0.1f, 0.2f}, {}};
  const Legend legend = stopsLegend(stopsAt({-0.2f, 0.05f, 0.2f}, kNone), 0, &counts);
  ASSERT_EQ(legend.rows.size(), 2u);
  EXPECT_EQ(legend.rows[0].label, "-0.2 ≤ x ≤ 0");
  EXPECT_EQ(legend.rows[1].label, "0 < x ≤ 0.2");
  EXPECT_EQ(legend.rows[1].from, 0);
}

// The table: open ends empty, colours as #rrggbb, shares of all the rows' objects; a LUT alone has
// no counts to give.
TEST(Legend, TheLegendAsCsv) {
  Legend legend;
  legend.rows = {
      {"< 0.06", 0, 0.06, true, false, 0xff0000, 1},
      {"0.06 – 0.12", 0.06, 0.12, false, false, 0x00ff80, 2},
      {"≥ 0.12", 0.12, 0, false, true, 0x0000ff, 4},
  };
  legend.rest = LegendRow{"no value", 0, 0, true, true, -1, 1};
  EXPECT_EQ(legendCsv(legend),
            "\xEF\xBB\xBF"
            "label,from,to,colour,count,share\r\n"
            "< 0.06,,0.06,#ff0000,1,0.125\r\n"
            "0.06 – 0.12,0.06,0.12,#00ff80,2,0.25\r\n"
            "≥ 0.12,0.12,,#0000ff,4,0.5\r\n"
            "no value,,,,1,0.125\r\n");
  EXPECT_EQ(legendCsv(stopsLegend(stopsAt({0, 5}, kLin), 0, nullptr)),
            "\xEF\xBB\xBF"
            "label,from,to,colour\r\n"
            "0 – 5,0,5,#181818\r\n");
  // The heading goes above the table, as rows of its own and a blank line, quoted as labels are.
  Legend headed;
  headed.title = "=Population density";
  headed.unit = "people per km²";
  headed.counted = false;
  headed.rows = {{"0 – 5", 0, 5, false, false, 0x181818, 0}};
  EXPECT_EQ(legendCsv(headed),
            "\xEF\xBB\xBF"
            "title,\"=Population density\"\r\n"
            "unit,people per km²\r\n"
            "\r\n"
            "label,from,to,colour\r\n"
            "0 – 5,0,5,#181818\r\n");
  // Labels a spreadsheet would read as a formula are quoted, in the file and on the clipboard.
  Legend signs;
  signs.rows = {{"-2 – 0", -2, 0, false, false, 0xff0000, 1}, {"=x", 0, 1, false, false, 0x00ff00, 1},
                {"+1", 1, 2, false, false, 0x0000ff, 1}, {"@a", 2, 3, false, false, 0, 1}};
  EXPECT_EQ(legendTable(signs, '\t'),
            "label\tfrom\tto\tcolour\tcount\tshare\r\n"
            "\"-2 – 0\"\t-2\t0\t#ff0000\t1\t0.25\r\n"
            "\"=x\"\t0\t1\t#00ff00\t1\t0.25\r\n"
            "\"+1\"\t1\t2\t#0000ff\t1\t0.25\r\n"
            "\"@a\"\t2\t3\t#000000\t1\t0.25\r\n");
}

// A LUT alone labels its classes by its stops in the form asked for: a value on a stop in the class
// above, the last class holding its end; integer ranges stop one short of the next class's stop.
TEST(Legend, StopLabelsInTheFormAsked) {
  const struct {
    LabelForm form;
    std::vector<std::string> labels;
  } cases[] = {
      {LabelForm::Auto, {"0.0 – 2.5", "2.5 – 10.0", "10.0 – 20.0"}},
      {LabelForm::Range, {"0 – 2.5", "2.5 – 10", "10 – 20"}},
      {LabelForm::Exclusive, {"0 ≤ x < 2.5", "2.5 ≤ x < 10", "10 ≤ x ≤ 20"}},
      {LabelForm::Integer, {"0–2", "3–9", "10–20"}},
      {LabelForm::Data, {"0.0 – 2.5", "2.5 – 10.0", "10.0 – 20.0"}},  // no values to show: the stops
  };
  for (const auto& c : cases) {
    LegendOptions options;
    options.labels = c.form;
    std::vector<std::string> labels;
    for (const LegendRow& row : stopsLegend(stopsAt({0, 2.5, 10, 20}, kNone), 0, nullptr, options).rows)
      labels.push_back(row.label);
    EXPECT_EQ(labels, c.labels) << int(c.form);
  }
}

// The method's bounds label the rows while their stops stand where they were placed: one number of
// decimals for all, as many as tell neighbours apart and one more; a stop that moved takes the rule's
// bound again, and without bounds the rule labels every row.
TEST(Legend, StopLabelsFromTheMethodsBounds) {
  const std::vector<StopBound> placed{{1, 1}, {1.482f, 1.464}, {1.6f, 1.55}, {2, 2}};
  StopCounts counts{{2, 2, 2}, 0, {1, 1.2f, 1.464f, 1.5f, 1.7f, 2}, {}};
  const struct {
    const char* name;
    std::vector<float> stops;
    std::vector<StopBound> bounds;
    NumberStyle style;
    std::vector<std::string> labels;
  } cases[] = {
      {"as placed", {1, 1.482f, 1.6f, 2}, placed, {}, {"1.000 – 1.464", "1.464 – 1.550", "1.550 – 2.000"}},
      {"a people's style",
       {1, 1.482f, 1.6f, 2},
       placed,
       {",", "."},
       {"1,000 – 1,464", "1,464 – 1,550", "1,550 – 2,000"}},
      {"the second stop moved", {1, 1.47f, 1.6f, 2}, placed, {}, {"1.00 – 1.50", "1.50 – 1.55", "1.55 – 2.00"}},
      {"no bounds", {1, 1.482f, 1.6f, 2}, {}, {}, {"1 – 1.5", "1.5 – 1.6", "1.6 – 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LegendOptions options;
    options.style = c.style;
    options.bounds = c.bounds;
    const Legend legend = stopsLegend(stopsAt(c.stops, kNone), 0, &counts, options);
    std::vector<std::string> labels;
    for (const LegendRow& row : legend.rows) labels.push_back(row.label);
    EXPECT_EQ(labels, c.labels);
  }
  LegendOptions options;
  options.bounds = placed;
  const Legend legend = stopsLegend(stopsAt({1, 1.482f, 1.6f, 2}, kNone), 0, &counts, options);
  EXPECT_EQ(legend.rows[1].from, 1.464) << "the table gives the bounds the labels show";
  EXPECT_EQ(legend.rows[1].to, 1.55);
}

}  // namespace tintora
