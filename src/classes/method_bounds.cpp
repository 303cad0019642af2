#include "classes/method_bounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classes/natural_breaks.h"
#include "util/numbers.h"
#include "util/pretty_breaks.h"

namespace tintora {

namespace {

// A number as the messages show it: up to 10 significant digits.
std::string shown(double x) { return numberToText(x, '.', 10); }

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

std::vector<double> boundsAt(const ClassData& data, const std::vector<double>& probabilities) {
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

bool symmetricMade(MethodRun& run) {
  if (!run.bounds.empty()) return true;
  run.result.error = "Centred on " + shown(*run.p.centre) + ", the classes would be more than " +
                     std::to_string(kMaxClasses) + ": the centre lies too far from the data.";
  return false;
}

}  // namespace

MethodRun::MethodRun(const ClassData& values, const ClassParameters& parameters, Classification& into)
    : data(values), p(parameters), result(into), lo(values.min()), hi(values.max()),
      symmetric(parameters.centre && methodInfo(parameters.method).centresSymmetric) {}

bool mergeRepeats(std::vector<double>& bounds) {
  const std::size_t before = bounds.size();
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  return bounds.size() != before;
}

// Each bounds function unpacks the run into the names the methods' formulas use.
bool equalBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
  const int k = classesFor(data, p.classes, result);
  if (symmetric) {
    bounds = symmetricBounds(data, *p.centre, (hi - lo) / k, p.astride);
    return symmetricMade(run);
  }
  bounds.push_back(lo);
  for (int j = 1; j < k; ++j) bounds.push_back(lo + j * ((hi - lo) / k));
  bounds.push_back(hi);
  return true;
}

bool fixedBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

bool quantileBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
  const int k = classesFor(data, p.classes, result);
  std::vector<double> probabilities;
  // j * (1 / k), as R's seq(0, 1, 1 / k) forms the probabilities classInt passes to quantile().
  for (int j = 1; j < k; ++j) probabilities.push_back(j * (1.0 / k));
  bounds = boundsAt(data, probabilities);
  merged = mergeRepeats(bounds);
  return true;
}

bool percentileBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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
  bounds = boundsAt(data, probabilities);
  merged = mergeRepeats(bounds);
  return true;
}

bool naturalBreakBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
  const int k = classesFor(data, p.classes, result);
  const NaturalBreaks breaks =
      p.naturalBreaks && p.naturalBreaks->classes() >= k ? p.naturalBreaks->breaks(k) : naturalBreaks(data, k);
  bounds.push_back(lo);
  for (std::size_t end : breaks.ends) bounds.push_back(data.value(end - 1));
  return true;
}

bool prettyBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
  const int k = std::min(p.classes, kMaxClasses);
  if (symmetric) {
    bounds = symmetricBounds(data, *p.centre, prettyUnit(lo, hi, k), p.astride);
    return symmetricMade(run);
  }
  bounds = prettyBreaks(lo, hi, k);
  return true;
}

bool standardDeviationBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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
    return symmetricMade(run);
  }
  for (double j = from; j <= to; ++j) bounds.push_back(mean + j * step);
  if (bounds.size() < 2) bounds = {lo, hi};
  return true;
}

bool headTailBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

bool maximumBreakBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

bool boxPlotBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

bool geometricBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

bool manualBounds(MethodRun& run) {
  auto& [data, p, result, lo, hi, symmetric, bounds, merged] = run;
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

}  // namespace tintora
