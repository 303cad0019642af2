#include "classes/classification.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "classes/method_bounds.h"

namespace tintora {

namespace {

void setSlots(Classification& result) {
  const int k = result.classCount();
  result.colourSlot.assign(static_cast<std::size_t>(k), 0);
  const auto& centre = result.colourCentre;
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

}  // namespace

ClassInterval classOf(const ClassData& data, double lower, double upper, std::size_t first, std::size_t end) {
  ClassInterval c;
  c.lower = lower;
  c.upper = upper;
  c.first = first;
  c.end = end;
  c.count = data.countBefore(end) - data.countBefore(first);
  c.share = data.total() > 0 ? c.count / data.total() : 0;
  if (!c.empty()) {
    c.min = data.value(first);
    c.max = data.value(end - 1);
  }
  return c;
}

std::vector<ClassInterval> classesForBounds(const ClassData& data, const std::vector<double>& bounds) {
  std::vector<ClassInterval> classes;
  std::size_t first = 0;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    // The last class takes everything that is left, so no object falls out by a rounded bound.
    const std::size_t end = i + 2 == bounds.size() ? data.size() : std::max(first, data.upperIndex(bounds[i + 1]));
    classes.push_back(classOf(data, bounds[i], bounds[i + 1], first, end));
    first = end;
  }
  return classes;
}

std::optional<double> namedCentre(const ClassData& data, std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (data.empty()) return std::nullopt;
  if (lower == "mean") return data.mean();
  if (lower == "median") return data.quantile(0.5);
  return std::nullopt;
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
  const MethodInfo& method = methodInfo(p.method);
  if (method.takes(MethodInput::ClassCount) && (p.classes < 1 || p.classes > kMaxClasses)) {
    result.error = "The number of classes must be from 1 to " + std::to_string(kMaxClasses) + ".";
    return result;
  }
  if (p.centre && !std::isfinite(*p.centre)) {
    result.error = "The centre is not a number.";
    return result;
  }
  MethodRun run(data, p, result);
  if (!method.bounds(run)) return result;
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
  std::string empty;
  int emptyCount = 0;
  for (std::size_t i = 0; i < result.classes.size(); ++i) {
    if (!result.classes[i].empty()) continue;
    empty += (empty.empty() ? "" : ", ") + std::to_string(i + 1);
    ++emptyCount;
  }
  if (emptyCount > 0)
    result.notes.push_back((emptyCount == 1 ? "Class " + empty + " holds" : "Classes " + empty + " hold") +
                           " no objects.");
  result.colourCentre = p.centre;
  if (!p.centre && p.method == ClassMethod::StdDev && data.sampleSigma() > 0) result.colourCentre = data.mean();
  setSlots(result);
  return result;
}

}  // namespace tintora
