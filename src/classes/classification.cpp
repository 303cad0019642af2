/*
 * Runs one classification from start to finish. The method's own function finds the bounds;
 * classify() then splits them at the centre where needed, makes them cover the data in ascending
 * order, and turns them into index ranges and colour slots. The order matters: ranges are cut from
 * the final bounds, and slots are assigned from the finished ranges. A failure returns early with
 * no classes.
 */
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
  // The longer side sets the reach for both, so the centre stays in the middle of the slots.
  // Bounds -20, -10, 0 and 10 about 0 give two classes below and one above: four slots, of which
  // 0, 1 and 2 are used.
  const int reach = std::max(below, above);
  int belowSeen = 0, aboveSeen = 0;
  result.colourSlots = 2 * reach + (middle ? 1 : 0);
  for (int i = 0; i < k; ++i) {
    const ClassInterval& ci = result.classes[static_cast<std::size_t>(i)];
    int slot;
    // These tests must match the counting loop's, in the same order. A class with both bounds on
    // the centre counts as below in both.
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

std::vector<ClassInterval> classesForBounds(const ClassData& data, const std::vector<double>& bounds) {
  std::vector<ClassInterval> classes;
  const double total = data.total();
  std::size_t first = 0;
  // Each class starts at the index where the last one ended, so the ranges neither overlap nor
  // leave gaps, and a class may come out empty.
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
  // Zero must lie strictly inside the data: values from 0 to 9 get no centre.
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
  // The count is checked before the method runs, and only for methods that read it.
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

  // Bounds 0, 10 and 20 with centre 5 become 0, 5, 10 and 20, one class more than the method made.
  // A centre on an end or an existing bound would add a class of no width, and astride keeps the
  // class around the centre whole. The search needs the method's bounds in ascending order.
  if (p.centre && !symmetric && !p.astride && *p.centre > lo && *p.centre < hi &&
      !std::binary_search(bounds.begin(), bounds.end(), *p.centre)) {
    bounds.insert(std::upper_bound(bounds.begin(), bounds.end(), *p.centre), *p.centre);
  }
  if (bounds.size() < 2) bounds = {lo, hi};
  // The classes cover the data whatever a method's rounding did (pretty() keeps 0 for a minimum a
  // hair below it), and the bounds never descend.
  bounds.front() = std::min(bounds.front(), lo);
  bounds.back() = std::max(bounds.back(), hi);
  // A running maximum: 0, 5, 4, 9 becomes 0, 5, 5, 9.
  for (std::size_t i = 1; i < bounds.size(); ++i) bounds[i] = std::max(bounds[i], bounds[i - 1]);
  // The earlier check does not cover methods without a class count, nor the class added at the
  // centre. At least two bounds are certain here, so the subtraction cannot wrap.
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
  // The bounds are moved out of the run here, so whatever reads them through the local reference
  // has to come before.
  result.bounds = std::move(bounds);
  result.classes = classesForBounds(data, result.bounds);
  setSlots(result);
  return result;
}

}  // namespace tintora
