#include "classes/classification.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "classes/natural_breaks.h"
#include "util/numbers.h"
#include "util/pretty_breaks.h"

namespace tintora {

namespace {

struct MethodInfo {
  ClassMethod method;
  const char* name;
  const char* label;
};
constexpr MethodInfo kInfo[] = {
    {ClassMethod::Equal, "equal", "Equal interval"},
    {ClassMethod::Fixed, "fixed", "Fixed interval"},
    {ClassMethod::Quantile, "quantile", "Quantile"},
    {ClassMethod::Percentiles, "percentiles", "Percentiles"},
    {ClassMethod::Jenks, "jenks", "Natural breaks (Jenks)"},
    {ClassMethod::Pretty, "pretty", "Pretty breaks"},
    {ClassMethod::StdDev, "stddev", "Standard deviation"},
    {ClassMethod::HeadTail, "headtail", "Head/tail breaks"},
    {ClassMethod::MaxBreaks, "maxbreaks", "Maximum breaks"},
    {ClassMethod::BoxPlot, "boxplot", "Box plot"},
    {ClassMethod::Geometric, "geometric", "Geometric interval"},
    {ClassMethod::Manual, "manual", "Manual"},
};

const MethodInfo& info(ClassMethod method) {
  for (const MethodInfo& i : kInfo)
    if (i.method == method) return i;
  return kInfo[0];
}

// A number as the messages show it: up to 10 significant digits.
std::string shown(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", x);
  return text;
}

// Removes repeated bounds (ascending input); true when some were removed.
bool mergeRepeats(std::vector<double>& bounds) {
  const std::size_t before = bounds.size();
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  return bounds.size() != before;
}

// Bounds from the minimum to the maximum with the inner ones given (kept when strictly inside).
std::vector<double> withEnds(const ClassData& data, const std::vector<double>& inner) {
  std::vector<double> bounds{data.min()};
  for (double b : inner)
    if (b > data.min() && b < data.max()) bounds.push_back(b);
  std::sort(bounds.begin() + 1, bounds.end());
  bounds.push_back(data.max());
  mergeRepeats(bounds);
  return bounds;
}

// k clamped to the distinct values, with the note a window shows.
int classesFor(const ClassData& data, int k, Classification& result) {
  const int m = static_cast<int>(std::min<std::size_t>(data.size(), kMaxClasses));
  if (k > m) {
    result.fewerClasses = true;
    result.notes.push_back(std::to_string(k) + " classes asked for, but the data hold only " + std::to_string(m) +
                           (m == 1 ? " distinct value" : " distinct values") + ": " + std::to_string(m) +
                           (m == 1 ? " class" : " classes"));
    return m;
  }
  return k;
}

std::vector<double> quantileBounds(const ClassData& data, const std::vector<double>& probabilities) {
  std::vector<double> bounds{data.min()};
  for (double p : probabilities) bounds.push_back(data.quantile(p));
  bounds.push_back(data.max());
  std::sort(bounds.begin(), bounds.end());
  return bounds;
}

// The grid centre + (j [+ 1/2]) step covering the data, trimmed so both sides of the centre reach as
// far as the narrower side needs; the rest of the wider side is one class to the data's end.
std::vector<double> symmetricBounds(const ClassData& data, double centre, double step, bool astride) {
  const double offset = astride ? 0.5 : 0.0;
  const double lo = data.min(), hi = data.max();
  // Data of one value have no step: one class.
  if (!(step > 0) || !std::isfinite(step)) return {lo, hi};
  // Whole steps below and above the centre needed to cover each side.
  auto stepsTo = [&](double distance) {
    return std::max(0.0, std::ceil(distance / step - offset - 1e-9));
  };
  const double below = stepsTo(centre - lo), above = stepsTo(hi - centre);
  double reach;  // how many steps each side keeps
  if (centre <= lo)
    reach = above;
  else if (centre >= hi)
    reach = below;
  else
    reach = std::min(below, above);
  // A centre far from the data would make more classes than a map can show: none (the caller says why).
  if (!(2 * reach + 2 <= kMaxClasses)) return {};
  // Astride, the middle class spans centre -/+ step / 2 and `reach` classes lie beyond it each side.
  std::vector<double> bounds;
  for (double j = -reach - (astride ? 1 : 0); j <= reach; ++j) bounds.push_back(centre + (j + offset) * step);
  // The side that reaches further than the kept steps ends in one class at the data's end.
  if (bounds.front() > lo) bounds.insert(bounds.begin(), lo);
  if (bounds.back() < hi) bounds.push_back(hi);
  // Bounds wholly beyond the data on one side are not classes of it.
  while (bounds.size() > 2 && bounds[1] <= lo) bounds.erase(bounds.begin());
  while (bounds.size() > 2 && bounds[bounds.size() - 2] >= hi) bounds.pop_back();
  mergeRepeats(bounds);
  return bounds;
}

void setSlots(Classification& result) {
  const int k = result.classCount();
  result.colourSlot.assign(static_cast<std::size_t>(k), 0);
  const auto& centre = result.parameters.centre;
  if (!centre) {
    std::iota(result.colourSlot.begin(), result.colourSlot.end(), 0);
    result.colourSlots = k;
    return;
  }
  const double c = *centre;
  // Classes wholly below the centre count outwards from it as -1, -2, ...; classes from it upwards as
  // 1, 2, ...; a class holding it inside (astride) is 0.
  std::vector<int> side(static_cast<std::size_t>(k));
  int below = 0, above = 0;
  bool middle = false;
  for (int i = 0; i < k; ++i) {
    const ClassInterval& ci = result.classes[static_cast<std::size_t>(i)];
    if (ci.upper <= c) {
      ++below;
    } else if (ci.lower >= c) {
      ++above;
    } else {
      middle = true;
    }
  }
  const int reach = std::max(below, above);
  int belowSeen = 0, aboveSeen = 0;
  result.colourSlots = 2 * reach + (middle ? 1 : 0);
  for (int i = 0; i < k; ++i) {
    const ClassInterval& ci = result.classes[static_cast<std::size_t>(i)];
    int slot;
    if (ci.upper <= c) {
      slot = reach - (below - belowSeen);  // the lowest class below is furthest out
      ++belowSeen;
    } else if (ci.lower >= c) {
      slot = reach + (middle ? 1 : 0) + aboveSeen;
      ++aboveSeen;
    } else {
      slot = reach;
    }
    result.colourSlot[static_cast<std::size_t>(i)] = slot;
  }
}

// One classification under way: each method puts its bounds (ascending, the ends included) in
// `bounds`, or sets the result's error and returns false.
class Classifier {
 public:
  Classifier(const ClassData& values, const ClassParameters& parameters, Classification& into)
      : data(values), p(parameters), result(into), lo(values.min()), hi(values.max()),
        symmetric(parameters.centre && methodCentresSymmetric(parameters.method)) {}

  bool run() {
    switch (p.method) {
      case ClassMethod::Equal: return equal();
      case ClassMethod::Fixed: return fixed();
      case ClassMethod::Quantile: return quantile();
      case ClassMethod::Percentiles: return percentiles();
      case ClassMethod::Jenks: return jenks();
      case ClassMethod::Pretty: return pretty();
      case ClassMethod::StdDev: return standardDeviation();
      case ClassMethod::HeadTail: return headTail();
      case ClassMethod::MaxBreaks: return maximumBreaks();
      case ClassMethod::BoxPlot: return boxPlot();
      case ClassMethod::Geometric: return geometric();
      case ClassMethod::Manual: return manual();
    }
    return false;
  }

  const ClassData& data;
  const ClassParameters& p;
  Classification& result;
  const double lo, hi;
  const bool symmetric;
  std::vector<double> bounds;
  bool merged = false;  // repeated bounds were merged

 private:
  bool symmetricMade() {
    if (!bounds.empty()) return true;
    result.error = "Centred on " + shown(*p.centre) + ", the classes would be more than " +
                   std::to_string(kMaxClasses) + ": the centre lies too far from the data.";
    return false;
  }

  bool equal() {
    const int k = classesFor(data, p.classes, result);
    if (symmetric) {
      bounds = symmetricBounds(data, *p.centre, (hi - lo) / k, p.astride);
      return symmetricMade();
    }
    bounds.push_back(lo);
    for (int j = 1; j < k; ++j) bounds.push_back(lo + j * ((hi - lo) / k));
    bounds.push_back(hi);
    return true;
  }

  bool fixed() {
    if (!(p.width > 0) || !std::isfinite(p.width)) {
      result.error = "The class width must be a number above zero.";
      return false;
    }
    const double steps = std::ceil((hi - lo) / p.width);
    if (steps > kMaxClasses) {
      result.error = "A width of " + shown(p.width) + " makes " + shown(steps) + " classes, more than " +
                     std::to_string(kMaxClasses) + ".";
      return false;
    }
    bounds.push_back(lo);
    for (double j = 1; j < steps; ++j) bounds.push_back(lo + j * p.width);
    // Every class has the width: the last bound may lie above the maximum.
    bounds.push_back(std::max(hi, lo + std::max(steps, 1.0) * p.width));
    return true;
  }

  bool quantile() {
    const int k = classesFor(data, p.classes, result);
    std::vector<double> probabilities;
    // j * (1 / k), as R's seq(0, 1, 1 / k) forms the probabilities classInt passes to quantile().
    for (int j = 1; j < k; ++j) probabilities.push_back(j * (1.0 / k));
    bounds = quantileBounds(data, probabilities);
    merged = mergeRepeats(bounds);
    return true;
  }

  bool percentiles() {
    std::vector<double> probabilities;
    for (double q : p.percentiles) {
      if (q > 0 && q < 100) {
        probabilities.push_back(q / 100);
      } else if (q == 0 || q == 100) {
        continue;  // the minimum and the maximum bound the classes anyway (mapclassify lists 100)
      } else {
        result.notes.push_back("Percentile " + shown(q) + " dropped: percentiles lie between 0 and 100.");
      }
    }
    bounds = quantileBounds(data, probabilities);
    merged = mergeRepeats(bounds);
    return true;
  }

  bool jenks() {
    const int k = classesFor(data, p.classes, result);
    const NaturalBreaks breaks = naturalBreaks(data, k);
    bounds.push_back(lo);
    for (std::size_t end : breaks.ends) bounds.push_back(data.value(end - 1));
    return true;
  }

  bool pretty() {
    const int k = std::min(p.classes, kMaxClasses);
    if (symmetric) {
      bounds = symmetricBounds(data, *p.centre, prettyUnit(lo, hi, k), p.astride);
      return symmetricMade();
    }
    bounds = prettyBreaks(lo, hi, k);
    return true;
  }

  bool standardDeviation() {
    if (p.sigmaStep != 1 && p.sigmaStep != 0.5) {
      result.error = "Standard deviation classes are 1 or 0.5 sigma wide.";
      return false;
    }
    const double sigma = data.sampleSigma();
    if (!(sigma > 0)) {
      bounds = {lo, hi};
      result.notes.push_back("The values do not vary (sigma is 0): one class.");
      return true;
    }
    const double step = p.sigmaStep * sigma, mean = data.mean();
    const double centre = symmetric ? *p.centre : mean;
    const double from = std::floor((lo - centre) / step), to = std::ceil((hi - centre) / step);
    if (to - from > kMaxClasses) {
      result.error = "The values reach " + shown(std::max(-from, to) * p.sigmaStep) +
                     " sigma from the mean: more than " + std::to_string(kMaxClasses) + " classes.";
      return false;
    }
    if (symmetric) {
      bounds = symmetricBounds(data, centre, step, p.astride);
      return symmetricMade();
    }
    for (double j = from; j <= to; ++j) bounds.push_back(mean + j * step);
    if (bounds.size() < 2) bounds = {lo, hi};
    return true;
  }

  bool headTail() {
    bounds.push_back(lo);
    std::size_t first = 0;
    for (int round = 0; round < kMaxClasses - 1; ++round) {
      const double objects = data.total() - data.countBefore(first);
      long double sum = 0;
      const double origin = data.value(first);
      for (std::size_t i = first; i < data.size(); ++i) sum += data.count(i) * (data.value(i) - origin);
      const double mean = origin + static_cast<double>(sum / objects);
      bounds.push_back(mean);
      const std::size_t head = std::max(first, data.upperIndex(mean));
      const double share = (data.total() - data.countBefore(head)) / objects;
      if (!(share <= p.headLimit) || data.size() - head < 2) break;
      first = head;
    }
    bounds.push_back(hi);
    std::sort(bounds.begin(), bounds.end());
    mergeRepeats(bounds);
    return true;
  }

  bool maximumBreaks() {
    const int k = classesFor(data, p.classes, result);
    struct Gap {
      double width;
      std::size_t at;
    };
    std::vector<Gap> gaps(data.size() - 1);
    for (std::size_t i = 0; i + 1 < data.size(); ++i) gaps[i] = {data.value(i + 1) - data.value(i), i};
    // The k - 1 widest, the lower one first among equal widths.
    const auto wider = [](const Gap& a, const Gap& b) { return a.width > b.width || (a.width == b.width && a.at < b.at); };
    const std::size_t wanted = static_cast<std::size_t>(k - 1);
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(wanted), gaps.end(), wider);
    gaps.resize(wanted);
    std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.at < b.at; });
    bounds.push_back(lo);
    for (const Gap& g : gaps) bounds.push_back((data.value(g.at) + data.value(g.at + 1)) / 2);
    bounds.push_back(hi);
    return true;
  }

  bool boxPlot() {
    if (!(p.hinge > 0)) {
      result.error = "The box plot's hinge must be above zero.";
      return false;
    }
    const double q1 = data.quantile(0.25), q2 = data.quantile(0.5), q3 = data.quantile(0.75);
    const double iqr = q3 - q1;
    const double lower = q1 - p.hinge * iqr, upper = q3 + p.hinge * iqr;
    // Low outliers, the four quarters inside the whiskers, high outliers (mapclassify's six).
    bounds = {lower, q1, q2, q3, upper};
    merged = mergeRepeats(bounds);
    // The low-outlier class stays, empty and of no width where no value lies below the whisker.
    bounds.insert(bounds.begin(), std::min(lo, lower));
    if (hi > upper) bounds.push_back(hi);
    return true;
  }

  bool geometric() {
    if (!(lo > 0)) {
      result.error = "Geometric classes need values above zero; the smallest value is " + shown(lo) + ".";
      return false;
    }
    const int k = classesFor(data, p.classes, result);
    const double ratio = std::pow(hi / lo, 1.0 / k);
    bounds.push_back(lo);
    // Powers of a ratio a hair above 1 can round past the maximum.
    for (int j = 1; j < k; ++j) bounds.push_back(std::min(lo * std::pow(ratio, j), hi));
    bounds.push_back(hi);
    merged = mergeRepeats(bounds);
    return true;
  }

  bool manual() {
    std::vector<double> inner;
    std::vector<double> sorted = p.breaks;
    std::sort(sorted.begin(), sorted.end());
    for (double b : sorted) {
      if (!std::isfinite(b)) continue;
      if (b > lo && b < hi) {
        if (inner.empty() || inner.back() != b) inner.push_back(b);
      } else {
        result.notes.push_back("Break " + shown(b) + " dropped: it lies outside the data (" + shown(lo) + " to " +
                               shown(hi) + ").");
      }
    }
    bounds = withEnds(data, inner);
    return true;
  }
};

}  // namespace

const char* methodName(ClassMethod method) { return info(method).name; }
const char* methodLabel(ClassMethod method) { return info(method).label; }

std::optional<ClassMethod> methodFromName(std::string_view name) {
  for (const MethodInfo& i : kInfo)
    if (name == i.name) return i.method;
  return std::nullopt;
}

bool methodTakesClassCount(ClassMethod method) {
  switch (method) {
    case ClassMethod::Equal:
    case ClassMethod::Quantile:
    case ClassMethod::Jenks:
    case ClassMethod::Pretty:
    case ClassMethod::MaxBreaks:
    case ClassMethod::Geometric: return true;
    default: return false;
  }
}

bool methodCentresSymmetric(ClassMethod method) {
  return method == ClassMethod::Equal || method == ClassMethod::StdDev || method == ClassMethod::Pretty;
}

std::vector<ClassInterval> classesForBounds(const ClassData& data, const std::vector<double>& bounds) {
  std::vector<ClassInterval> classes;
  const double total = data.total();
  std::size_t first = 0;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    ClassInterval c;
    c.lower = bounds[i];
    c.upper = bounds[i + 1];
    c.first = first;
    // The last class takes everything that is left, so no object falls out by a rounded bound.
    c.end = i + 2 == bounds.size() ? data.size() : std::max(first, data.upperIndex(c.upper));
    c.count = data.countBefore(c.end) - data.countBefore(c.first);
    c.share = total > 0 ? c.count / total : 0;
    if (!c.empty()) {
      c.min = data.value(c.first);
      c.max = data.value(c.end - 1);
    }
    first = c.end;
    classes.push_back(c);
  }
  return classes;
}

std::optional<double> defaultCentre(const ClassData& data) {
  if (!data.empty() && data.min() < 0 && data.max() > 0) return 0.0;
  return std::nullopt;
}

Classification classify(const ClassData& data, const ClassParameters& parameters) {
  Classification result;
  result.parameters = parameters;
  const ClassParameters& p = parameters;
  if (data.empty()) {
    result.error = "There are no values to class.";
    return result;
  }
  if (methodTakesClassCount(p.method) && (p.classes < 1 || p.classes > kMaxClasses)) {
    result.error = "The number of classes must be from 1 to " + std::to_string(kMaxClasses) + ".";
    return result;
  }
  if (p.centre && !std::isfinite(*p.centre)) {
    result.error = "The centre is not a number.";
    return result;
  }
  Classifier run(data, p, result);
  if (!run.run()) return result;
  std::vector<double>& bounds = run.bounds;
  const double lo = run.lo, hi = run.hi;
  const bool symmetric = run.symmetric, merged = run.merged;

  if (p.centre && !symmetric && !p.astride && *p.centre > lo && *p.centre < hi &&
      !std::binary_search(bounds.begin(), bounds.end(), *p.centre)) {
    bounds.insert(std::upper_bound(bounds.begin(), bounds.end(), *p.centre), *p.centre);
  }
  if (bounds.size() < 2) bounds = {lo, hi};
  // The classes cover the data whatever a method's rounding did (pretty() keeps 0 for a minimum a
  // hair below it), and the bounds never descend.
  bounds.front() = std::min(bounds.front(), lo);
  bounds.back() = std::max(bounds.back(), hi);
  for (std::size_t i = 1; i < bounds.size(); ++i) bounds[i] = std::max(bounds[i], bounds[i - 1]);
  if (bounds.size() - 1 > static_cast<std::size_t>(kMaxClasses)) {
    result.error = std::to_string(bounds.size() - 1) + " classes are more than the " + std::to_string(kMaxClasses) +
                   " a LUT of classes takes.";
    return result;
  }
  if (merged) {
    result.fewerClasses = true;
    const std::size_t made = bounds.size() - 1;
    result.notes.push_back("Some bounds repeat (many objects share a value): " + std::to_string(made) +
                           (made == 1 ? " class." : " classes."));
  }
  if (lo == hi && bounds.size() == 2 && result.notes.empty())
    result.notes.push_back("All values are equal: one class.");
  result.bounds = std::move(bounds);
  result.classes = classesForBounds(data, result.bounds);
  setSlots(result);
  return result;
}

BreakList parseBreakList(std::string_view text, std::optional<double> low, std::optional<double> high) {
  BreakList list;
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> notNumbers, outside;
  int repeats = 0;
  bool unsorted = false;
  for (const std::string& w : words) {
    double x = 0;
    // Only the whole word as a finite number, with a point as separator whatever the locale.
    if (!parseInvariantNumber(w, x)) {
      notNumbers.push_back(w);
      continue;
    }
    if ((low && !(x > *low)) || (high && !(x < *high))) {
      outside.push_back(w);
      continue;
    }
    if (std::find(list.values.begin(), list.values.end(), x) != list.values.end()) {
      ++repeats;
      continue;
    }
    if (!list.values.empty() && x < list.values.back()) unsorted = true;
    list.values.push_back(x);
  }
  std::sort(list.values.begin(), list.values.end());
  auto joined = [](const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < 5; ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
    if (items.size() > 5) out += " and " + std::to_string(items.size() - 5) + " more";
    return out;
  };
  if (!notNumbers.empty()) list.notes.push_back("Not a number, dropped: " + joined(notNumbers) + ".");
  if (!outside.empty()) list.notes.push_back("Outside the data, dropped: " + joined(outside) + ".");
  if (repeats) list.notes.push_back(std::to_string(repeats) + (repeats == 1 ? " repeat" : " repeats") + " dropped.");
  if (unsorted) list.notes.push_back("Sorted into ascending order.");
  return list;
}

FitMeasures fitMeasures(const ClassData& data, const std::vector<ClassInterval>& classes) {
  FitMeasures fit;
  if (data.empty()) return fit;
  // Squared and absolute deviations over values [first, end) about their mean and type-7 median.
  auto deviations = [&](std::size_t first, std::size_t end, long double& squares, long double& absolutes) {
    squares = absolutes = 0;
    if (first >= end) return;
    const double origin = data.value(first + (end - first) / 2);
    long double weight = 0, sum = 0;
    for (std::size_t i = first; i < end; ++i) {
      weight += data.count(i);
      sum += data.count(i) * static_cast<long double>(data.value(i) - origin);
    }
    const long double mean = sum / weight;
    // The type-7 median of the run: the objects' middle position, interpolated.
    const long double before = data.countBefore(first);
    const long double index = 1 + (weight - 1) * 0.5L;
    auto object = [&](long double position) {
      const double target = static_cast<double>(before + position - 1);
      std::size_t lo = first, hi = end;
      while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (data.countBefore(mid) <= target) lo = mid; else hi = mid;
      }
      return data.value(lo);
    };
    const long double flo = std::floor(index), fhi = std::ceil(index);
    const double low = object(flo), high = object(fhi);
    const long double h = index - flo;
    const long double median = (h > 0 && high != low) ? (1 - h) * low + h * high : low;
    for (std::size_t i = first; i < end; ++i) {
      const long double d = static_cast<long double>(data.value(i) - origin) - mean;
      squares += data.count(i) * d * d;
      absolutes += data.count(i) * std::fabs(static_cast<long double>(data.value(i)) - median);
    }
  };
  long double sdam = 0, adam = 0;
  deviations(0, data.size(), sdam, adam);
  long double sdcm = 0, adcm = 0;
  for (const ClassInterval& c : classes) {
    long double s = 0, a = 0;
    deviations(c.first, c.end, s, a);
    sdcm += s;
    adcm += a;
  }
  fit.sdam = static_cast<double>(sdam);
  fit.sdcm = static_cast<double>(sdcm);
  fit.adam = static_cast<double>(adam);
  fit.adcm = static_cast<double>(adcm);
  fit.gvf = sdam > 0 ? static_cast<double>(1 - sdcm / sdam) : 1.0;
  fit.gadf = adam > 0 ? static_cast<double>(1 - adcm / adam) : 1.0;
  return fit;
}

int suggestClassCount(const ClassData& data) {
  if (data.size() < 2) return 0;
  const int most = static_cast<int>(std::min<std::size_t>(15, data.size()));
  const NaturalBreaks breaks = naturalBreaks(data, most);
  long double sdam = 0;
  {
    const double mean = data.mean();
    for (std::size_t i = 0; i < data.size(); ++i) {
      const long double d = static_cast<long double>(data.value(i)) - mean;
      sdam += data.count(i) * d * d;
    }
  }
  for (int k = 2; k <= most; ++k) {
    if (sdam <= 0 || 1 - breaks.sdcm[static_cast<std::size_t>(k - 1)] / sdam >= 0.9) return k;
  }
  return most;
}

}  // namespace tintora
