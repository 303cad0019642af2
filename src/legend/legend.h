#pragma once

// The one legend model: the rows of a legend (a class each, or the runs of a bar), built from a LUT's
// stops or from the colours a map received, with one rule for showing classes or a bar and one rule
// for the labels. The editor's drawing, the map host's drawing and the CSV table all read these rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classes/class_stops.h"
#include "legend/class_labels.h"
#include "legend/legend_axis.h"
#include "lut/lut_table.h"
#include "util/legend_numbers.h"

namespace tintora {

inline constexpr int kMaxLegendClasses = 9;

// Classes (a swatch each) for 1 to kMaxLegendClasses classes that are one colour each; anything
// else is a bar.
bool legendShowsClasses(std::size_t classes, bool oneColourEach);

// The label of a range of values: "< to" when open below, "≥ from" when open above, "from" when the
// bounds are equal, else "from – to". The numbers get `decimals` decimals, or their shortest form.
std::string rangeLabel(double from, double to, bool openBelow, bool openAbove, std::optional<int> decimals,
                       const NumberStyle& style = {});

// The stops' values as the legend writes their bounds: each given back as the float it is, with the
// decimals that tell neighbouring stops apart (one number of decimals for all).
std::vector<std::string> stopTexts(const std::vector<float>& stops, const NumberStyle& style = {});
// A method's class bounds (ascending) by the same rule, each at the precision of the 32-bit values
// classed, so a legend, its table and a style written beside it read alike; the first rounded down
// and the last up, as they are the data's ends.
std::vector<std::string> boundLabels(const std::vector<double>& bounds, const NumberStyle& style = {});

struct LegendRow {
  std::string label;  // UTF-8
  double from = 0, to = 0;
  bool openBelow = false, openAbove = false;
  int32_t colour = -1;  // red * 65536 + green * 256 + blue; -1 for the row of objects without value
  long long count = 0;
};

struct LegendTick {
  double value = 0;
  std::string label;
};

// How a legend is to be made: the numbers' style, its title and unit, and the bar's axis (found from
// the colours when not given).
struct LegendOptions {
  NumberStyle style;
  std::optional<LegendAxis> axis;
  std::string title, unit;
  LabelForm labels = LabelForm::Auto;
  // The bounds of the method that placed the stops, ascending by stop. A stop that sits where its
  // pair says (the same float) is labelled by the bound; one that does not (moved or added since) by
  // the label rule. With the Auto and Range forms only; when no stop has its bound, nothing changes.
  std::vector<StopBound> bounds;
};

struct Legend {
  bool classes = false;
  std::string title, unit;
  std::vector<LegendRow> rows;    // ascending: the classes, or the bar's intervals or runs
  std::optional<LegendRow> rest;  // the objects without value, or outside the end stops
  bool counted = true;            // the rows say how many objects they hold (a LUT alone does not)
  NumberStyle style;              // the labels' and the counts' numbers
  // The bar: its range, its colour at a value of it, round ticks, and marks at the stops.
  double low = 0, high = 0;
  LegendAxis axis;
  std::function<int32_t(double)> colourAt;  // red * 65536 + green * 256 + blue
  std::vector<LegendTick> ticks;
  std::vector<double> marks;

  bool empty() const { return rows.empty(); }
  // Where a value lies on the bar's axis, 0 at low and 1 at high; and the value at a place.
  double placeOf(double value) const;
  double valueAt(double place) const;
  // The rows, then the rest.
  std::vector<LegendRow> allRows() const;
};

// The legend's heading: "title (unit)", or either alone; empty without both.
std::string legendHeading(const Legend& legend);

// The objects each interval of a LUT colours (one count per interval), those outside its stops, and
// the data's distinct values (ascending; empty: not known).
struct StopCounts {
  std::vector<long long> intervals;
  long long outside = 0;
  std::vector<float> values;
  std::vector<double> objects;  // per value; empty: one each
};

// The legend of a LUT (at least two stops; `noDataColor` a COLORREF): a row per interval labelled
// "a – b" with the fewest decimals that give each stop back, or, with the data's values, by the class
// label rule (classLabels: each inner bound the roundest number between the values either side of
// its stop, within half-way to the next stops); classes when the rule allows (every
// interval a hard edge), else a bar from the first stop to the last with marks at the stops when
// there are few. Without counts the rows count nothing and there is no row of the rest. With the
// method's bounds (options.bounds) the rows run between them where their stops still stand, the
// other bounds those of the rule, all written by boundLabels' rule as "a – b".
// The bar's axis is the one given, or the one found from the stops' colours (findLegendAxis); a given
// axis that does not fit the stops' range throws DescribedError saying why.
Legend stopsLegend(const LutTable& table, int32_t noDataColor, const StopCounts* counts,
                   const LegendOptions& options = {});

// The legend of the colours a map received: classes when there are few distinct colours, bounded by
// the roundest number between neighbouring classes' values ("< b", "a – b", "≥ a"), since the host sees
// colours and not the LUT's stops; otherwise a bar over the values, stepped at them, whose rows are
// the runs of one colour, its colours blended on the axis between neighbouring values. The axis is
// found from the values' colours by the rule the stops' is (or given, as there). `withoutValue`
// objects make the "no value" row.
Legend colourLegend(const std::vector<ColouredValue>& objects, long long withoutValue,
                    const LegendOptions& options = {});

// The legend as CSV: a header line, then per row its label, its bounds (empty where open), its colour
// as #rrggbb (empty for no value), its count of objects and its share of all counted, point decimals,
// CR LF. The share is of the sum of the rows' counts.
std::string legendCsv(const Legend& legend);
// The same table with another field separator (a tab for the clipboard).
std::string legendTable(const Legend& legend, char separator);

}  // namespace tintora
