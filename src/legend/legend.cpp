#include "legend/legend.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include "classes/class_data.h"
#include "lut/channels.h"
#include "lut/color_eval.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// The fewest decimals that give every stop back as the float it is, but no more than one beyond what
// tells neighbouring stops apart (a dragged stop has seven).
int stopDecimals(const std::vector<float>& stops) {
  auto rounded = [](float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(double(value) * scale) / scale;
  };
  int exact = 0, apart = 0;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const float value = stops[k];
    while (exact < 7 && static_cast<float>(rounded(value, exact)) != value) ++exact;
    if (k == 0) continue;
    const float before = stops[k - 1];
    while (apart < 7 && before != value && rounded(before, apart) == rounded(value, apart)) ++apart;
  }
  return std::min(exact, apart + 1);
}

// The bar's axis, given or found, and its ticks.
void placeBar(Legend& legend, const LegendOptions& options, const std::vector<ColouredValue>& samples) {
  if (options.axis) {
    std::string why;
    if (!axisFits(*options.axis, legend.low, legend.high, why)) throw DescribedError(why);
    legend.axis = *options.axis;
  } else {
    legend.axis = findLegendAxis(samples);
  }
  int decimals = 0;
  for (double value : axisTicks(legend.axis, legend.low, legend.high, decimals))
    legend.ticks.push_back(
        {value, decimals >= 0 ? peopleNumber(value, decimals, legend.style) : peopleNumber(value, legend.style)});
}

Legend startLegend(const LegendOptions& options) {
  Legend legend;
  legend.style = options.style;
  legend.title = options.title;
  legend.unit = options.unit;
  return legend;
}

int32_t mixed(int32_t from, int32_t to, double fraction) {
  auto channel = [&](int shift) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return int32_t(std::lround(a + (b - a) * fraction)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// The data's mean and sample standard deviation, for classes in σ.
std::pair<double, double> meanAndSigma(std::vector<ClassValue> pairs) {
  const ClassData data(std::move(pairs));
  return {data.mean(), data.sampleSigma()};
}

// The interval labels of a LUT over data: the values each interval holds, as evaluation puts them (a
// value on a stop in the interval above it, the last stop's own value in the last interval). True when
// the labels are in σ.
bool labelByData(Legend& legend, const std::vector<float>& stops, const StopCounts& counts,
                 const LegendOptions& options) {
  const std::vector<float>& values = counts.values;
  std::vector<ClassSpan> spans(stops.size() - 1);
  for (float value : values) {
    if (!(value >= stops.front() && value <= stops.back())) continue;
    const std::size_t above = std::upper_bound(stops.begin(), stops.end(), value) - stops.begin();
    ClassSpan& span = spans[std::min(above, stops.size() - 1) - 1];
    const double v = shortestDecimalOf(value);
    if (std::isnan(span.min)) span.min = v;
    span.max = v;
  }
  ClassLimits limits;
  std::vector<ClassValue> pairs;
  for (std::size_t i = 0; i < values.size(); ++i)
    pairs.push_back({shortestDecimalOf(values[i]), i < counts.objects.size() ? counts.objects[i] : 1});
  limits.meanAndSigma = meanAndSigma(std::move(pairs));
  limits.first = shortestDecimalOf(stops.front());
  limits.last = shortestDecimalOf(stops.back());
  for (std::size_t k = 1; k + 1 < stops.size(); ++k) {
    const double before = shortestDecimalOf(stops[k - 1]), at = shortestDecimalOf(stops[k]),
                 after = shortestDecimalOf(stops[k + 1]);
    limits.room.push_back({(before + at) / 2, (at + after) / 2});
  }
  const std::vector<ClassLabel> labels = classLabels(spans, limits, options.labels, options.style);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    legend.rows[k].label = labels[k].label;
    legend.rows[k].from = labels[k].from;
    legend.rows[k].to = labels[k].to;
  }
  return !labels.empty() && labels.front().inSigma;
}

// The interval labels of a LUT alone in a form asked for: each bound its stop, a value on it in the
// interval above (the interval rule), the ends closed.
void labelByStops(Legend& legend, const std::vector<float>& stops, const LegendOptions& options) {
  ClassLimits limits;
  limits.first = shortestDecimalOf(stops.front());
  limits.last = shortestDecimalOf(stops.back());
  for (std::size_t k = 1; k + 1 < stops.size(); ++k) {
    const double at = shortestDecimalOf(stops[k]);
    limits.room.push_back({at, at});
  }
  const std::vector<ClassLabel> labels =
      classLabels(std::vector<ClassSpan>(stops.size() - 1), limits, options.labels, options.style);
  for (std::size_t k = 0; k < labels.size(); ++k) legend.rows[k].label = labels[k].label;
}

// The labels by the method's bounds where the stops still sit where they were placed for them; the
// other bounds as the rule put them (each row's lower bound, the last row's upper).
void labelByBounds(Legend& legend, const std::vector<float>& stops, const std::vector<StopBound>& given,
                   const NumberStyle& style) {
  std::vector<double> bounds;
  bool any = false;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const auto at = std::lower_bound(given.begin(), given.end(), stops[k],
                                     [](const StopBound& pair, float stop) { return pair.stop < stop; });
    const bool kept = at != given.end() && at->stop == stops[k];
    any = any || kept;
    bounds.push_back(kept ? at->bound : k < legend.rows.size() ? legend.rows[k].from : legend.rows.back().to);
  }
  if (!any) return;
  const std::vector<std::string> texts = boundLabels(bounds, style);
  for (std::size_t k = 0; k < legend.rows.size(); ++k) {
    LegendRow& row = legend.rows[k];
    row.from = bounds[k];
    row.to = bounds[k + 1];
    row.label = texts[k] == texts[k + 1] ? texts[k] : texts[k] + " – " + texts[k + 1];
  }
}

}  // namespace

bool legendShowsClasses(std::size_t classes, bool oneColourEach) {
  return oneColourEach && classes >= 1 && classes <= std::size_t(kMaxLegendClasses);
}

std::string rangeLabel(double from, double to, bool openBelow, bool openAbove, std::optional<int> decimals,
                       const NumberStyle& style) {
  auto number = [&](double value) { return decimals ? peopleNumber(value, *decimals, style) : peopleNumber(value, style); };
  if (openBelow && !openAbove) return "< " + number(to);
  if (openAbove && !openBelow) return "≥ " + number(from);
  if (from == to) return number(from);
  return number(from) + " – " + number(to);
}

std::vector<std::string> stopTexts(const std::vector<float>& stops, const NumberStyle& style) {
  const int decimals = stopDecimals(stops);
  std::vector<std::string> texts;
  for (float stop : stops) texts.push_back(peopleNumber(shortestDecimalOf(stop), decimals, style));
  return texts;
}

std::vector<std::string> boundLabels(const std::vector<double>& bounds, const NumberStyle& style) {
  std::vector<float> singles;
  for (double bound : bounds) singles.push_back(static_cast<float>(bound));
  const int decimals = stopDecimals(singles);
  const double scale = std::pow(10.0, decimals);
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < singles.size(); ++k) {
    double value = shortestDecimalOf(singles[k]);
    // The ends are the data's: rounded outward, so the labels hold the smallest and largest value.
    const double scaled = value * scale;
    const bool written = std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, std::abs(scaled));
    if (!written && k == 0) value = std::floor(scaled) / scale;
    if (!written && k + 1 == singles.size() && k > 0) value = std::ceil(scaled) / scale;
    texts.push_back(peopleNumber(value, decimals, style));
  }
  return texts;
}

std::string legendHeading(const Legend& legend) {
  if (legend.unit.empty()) return legend.title;
  return legend.title.empty() ? legend.unit : legend.title + " (" + legend.unit + ")";
}

double Legend::placeOf(double value) const {
  return axisPlace(axis, low, high, value);
}

double Legend::valueAt(double place) const {
  return axisValue(axis, low, high, place);
}

std::vector<LegendRow> Legend::allRows() const {
  std::vector<LegendRow> all = rows;
  if (rest) all.push_back(*rest);
  return all;
}

Legend stopsLegend(const LutTable& table, int32_t noDataColor, const StopCounts* counts,
                   const LegendOptions& options) {
  Legend legend = startLegend(options);
  const NumberStyle& style = options.style;
  legend.counted = counts != nullptr;
  std::vector<float> stops;
  for (const LutEntry& entry : table) stops.push_back(stopValue(entry).value_or(0));
  if (stops.size() < 2) return legend;
  const int decimals = stopDecimals(stops);
  bool hardEdges = true;
  for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
    const int method = stopMethod(table[k]).value_or(kLin);
    const int32_t lower = stopColor(table[k]).value_or(0), upper = stopColor(table[k + 1]).value_or(0);
    hardEdges = hardEdges && method == kNone;
    // An interval is shown in its lower stop's colour for a hard edge, else in its middle's.
    const int32_t colour = IntervalColor(method, lower, upper, 0.5f).value_or(lower);
    const double from = shortestDecimalOf(stops[k]), to = shortestDecimalOf(stops[k + 1]);
    const long long count = counts && k < counts->intervals.size() ? counts->intervals[k] : 0;
    legend.rows.push_back({rangeLabel(from, to, false, false, decimals, style), from, to, false, false,
                           toHostColor(colour), count});
  }
  // Labels in σ keep their form: their values are mean ± kσ, a standard-deviation method's own bounds.
  bool inSigma = false;
  if (counts && !counts->values.empty())
    inSigma = labelByData(legend, stops, *counts, options);
  else if (options.labels != LabelForm::Auto && options.labels != LabelForm::Data)  // Data needs values
    labelByStops(legend, stops, options);
  if (!inSigma && !options.bounds.empty() &&
      (options.labels == LabelForm::Auto || options.labels == LabelForm::Range))
    labelByBounds(legend, stops, options.bounds, style);
  legend.classes = legendShowsClasses(legend.rows.size(), hardEdges);
  if (counts && counts->outside > 0)
    legend.rest = LegendRow{"outside the end stops", 0, 0, true, true, toHostColor(noDataColor), counts->outside};
  legend.low = stops.front();
  legend.high = stops.back();
  if (!legend.classes) {
    // The bar's colours as the export gives them: through the one evaluator.
    auto evaluator = std::make_shared<LutEvaluator>(table, computeStopSpans(table), stopColor(table[0]).value_or(0));
    legend.colourAt = [evaluator](double value) { return toHostColor(evaluator->colorAt(float(value))); };
    std::vector<ColouredValue> samples;
    for (std::size_t k = 0; k < stops.size(); ++k)
      if (k == 0 || stops[k] > stops[k - 1]) samples.push_back({stops[k], toHostColor(stopColor(table[k]).value_or(0))});
    placeBar(legend, options, samples);
    if (stops.size() <= std::size_t(kMaxLegendClasses)) legend.marks.assign(stops.begin(), stops.end());
  }
  return legend;
}

Legend colourLegend(const std::vector<ColouredValue>& objects, long long withoutValue, const LegendOptions& options) {
  struct Entry {
    int32_t colour = 0;
    double low = 0, high = 0;
    long long count = 0;
  };
  std::map<double, Entry> byValue;
  std::map<int32_t, Entry> byColour;
  for (const ColouredValue& object : objects) {
    auto& step = byValue[object.value];
    step = {object.colour, object.value, object.value, step.count + 1};
    auto [entry, added] = byColour.try_emplace(object.colour, Entry{object.colour, object.value, object.value, 0});
    entry->second.low = std::min(entry->second.low, object.value);
    entry->second.high = std::max(entry->second.high, object.value);
    ++entry->second.count;
  }
  Legend legend = startLegend(options);
  const NumberStyle& style = options.style;
  if (withoutValue > 0) legend.rest = LegendRow{"no value", 0, 0, true, true, -1, withoutValue};
  if (byValue.empty()) return legend;
  legend.low = byValue.begin()->first;
  legend.high = byValue.rbegin()->first;
  legend.classes = legendShowsClasses(byColour.size(), true);
  if (legend.classes) {
    std::vector<Entry> classes;
    for (const auto& [colour, entry] : byColour) classes.push_back(entry);
    std::sort(classes.begin(), classes.end(),
              [](const Entry& a, const Entry& b) { return a.low < b.low || (a.low == b.low && a.high < b.high); });
    std::vector<ClassSpan> spans;
    for (const Entry& entry : classes) spans.push_back({entry.low, entry.high});
    ClassLimits limits;
    std::vector<ClassValue> pairs;
    for (const auto& [value, step] : byValue) pairs.push_back({value, double(step.count)});
    limits.meanAndSigma = meanAndSigma(std::move(pairs));
    const std::vector<ClassLabel> labels = classLabels(spans, limits, options.labels, style);
    for (std::size_t i = 0; i < classes.size(); ++i)
      legend.rows.push_back({labels[i].label, labels[i].from, labels[i].to, labels[i].openBelow, labels[i].openAbove,
                             classes[i].colour, classes[i].count});
    return legend;
  }
  std::vector<Entry> steps;
  for (const auto& [value, entry] : byValue) {
    steps.push_back(entry);
    if (!legend.rows.empty() && legend.rows.back().colour == entry.colour) {
      legend.rows.back().to = entry.high;
      legend.rows.back().count += entry.count;
      continue;
    }
    legend.rows.push_back({"", entry.low, entry.high, false, false, entry.colour, entry.count});
  }
  for (LegendRow& row : legend.rows) row.label = rangeLabel(row.from, row.to, false, false, std::nullopt, style);
  std::vector<ColouredValue> samples;
  for (const Entry& step : steps) samples.push_back({step.low, step.colour});
  placeBar(legend, options, samples);
  // Between two neighbouring values the bar blends their colours along its axis, so it runs as the
  // ramp does and not in steps where the values are sparse.
  auto shared = std::make_shared<const std::vector<ColouredValue>>(std::move(samples));
  legend.colourAt = [shared, axis = legend.axis, low = legend.low, high = legend.high](double value) {
    const auto above = std::upper_bound(shared->begin(), shared->end(), value,
                                        [](double v, const ColouredValue& step) { return v < step.value; });
    if (above == shared->begin()) return shared->front().colour;
    if (above == shared->end()) return shared->back().colour;
    const ColouredValue& below = *std::prev(above);
    const double from = axisPlace(axis, low, high, below.value), to = axisPlace(axis, low, high, above->value);
    return mixed(below.colour, above->colour, to > from ? (axisPlace(axis, low, high, value) - from) / (to - from) : 0);
  };
  return legend;
}

std::string legendCsv(const Legend& legend) {
  // The byte-order mark makes spreadsheets read the file as UTF-8, so "–" and "≥" arrive whole.
  return "\xEF\xBB\xBF" + legendTable(legend, ',');
}

std::string legendTable(const Legend& legend, char separator) {
  const std::vector<LegendRow> rows = legend.allRows();
  long long total = 0;
  for (const LegendRow& row : rows) total += row.count;
  const std::string special = std::string(1, separator) + "\"\r\n";
  auto quoted = [&](const std::string& text) {
    // A label such as "-2 – 0" or "=…" would be taken for a formula by a spreadsheet unless quoted.
    const bool formulaLike = !text.empty() && std::string_view("-=+@").find(text.front()) != std::string_view::npos;
    if (!formulaLike && text.find_first_of(special) == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  auto plain = [](double value) { return peopleNumber(value); };
  const std::string sep(1, separator);
  // The heading as its own rows above the table, a blank line between, so a spreadsheet shows it on
  // top and a script finds the table after the first empty line.
  std::string out;
  if (!legend.title.empty()) out += "title" + sep + quoted(legend.title) + "\r\n";
  if (!legend.unit.empty()) out += "unit" + sep + quoted(legend.unit) + "\r\n";
  if (!out.empty()) out += "\r\n";
  out += "label" + sep + "from" + sep + "to" + sep + "colour";
  out += legend.counted ? sep + "count" + sep + "share\r\n" : "\r\n";
  for (const LegendRow& row : rows) {
    const std::string colour = row.colour >= 0 ? hexColour(row.colour) : std::string();
    out += quoted(row.label) + sep + (row.openBelow ? "" : plain(row.from)) + sep +
           (row.openAbove ? "" : plain(row.to)) + sep + colour;
    if (legend.counted)
      out += sep + std::to_string(row.count) + sep +
             (total > 0 ? peopleNumber(std::round(double(row.count) / double(total) * 1e6) / 1e6) : std::string("0"));
    out += "\r\n";
  }
  return out;
}

}  // namespace tintora
