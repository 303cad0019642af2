/*
 * Places classes on a LUT as float stops and sorts data into classes by such stops.
 * classStopValues() finds k + 1 stops for k classes, classStopTable() turns them into LUT entries,
 * and classesByStops() applies them to other data. The stops never descend, and a value on an
 * inner stop belongs to the class above it; the placing and the sorting both rely on this.
 */
#include "classes/class_stops.h"
#include "util/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tintora {

namespace {

LutEntry classStop(float value, int32_t colour, float upper) {
  LutEntry entry = LutEntry::stop(value, kNone, colour, upper);
  entry.value = shortestDecimalOf(value);
  entry.upper = shortestDecimalOf(upper);
  return entry;
}

}  // namespace

std::vector<float> classStopValues(const Classification& classes, const ClassData& data, float firstStop,
                                   float lastStop) {
  std::vector<float> stops;
  const std::size_t k = classes.classes.size();
  if (k == 0) return stops;
  stops.push_back(std::min(firstStop, static_cast<float>(classes.bounds.front())));
  for (std::size_t i = 1; i < k; ++i) {
    const ClassInterval& here = classes.classes[i];
    const ClassInterval& below = classes.classes[i - 1];
    // For an empty class, first is the index of the next value up, so these tests still find the
    // neighbours of its gap.
    const bool hasBelow = here.first > 0, hasAbove = here.first < data.size();
    double target = classes.bounds[i];
    if (!here.empty() && !below.empty()) target = below.max + (here.min - below.max) / 2;
    float stop = static_cast<float>(target);
    // Strictly above every value of the classes below, not above the first value of this one.
    if (hasBelow) {
      const float low = static_cast<float>(data.value(here.first - 1));
      // The cast to float can round a midpoint down onto the lower value, which would then take
      // this class's colour.
      if (!(stop > low)) stop = std::nextafter(low, INFINITY);
    }
    // The cap comes after the lift, so it has the last word. Both limits can hold only where the
    // neighbouring values differ as floats.
    if (hasAbove) stop = std::min(stop, static_cast<float>(data.value(here.first)));
    stops.push_back(std::max(stop, stops.back()));
  }
  stops.push_back(std::max({lastStop, static_cast<float>(classes.bounds.back()), stops.back()}));
  // A last class whose stop is the last stop would have no width, and its values (the maximum) would
  // close the interval below it: the last stop moves up a float step.
  if (!classes.classes.back().empty() && !(stops[k - 1] < stops[k])) stops[k] = std::nextafter(stops[k], INFINITY);
  return stops;
}

std::vector<StopBound> stopBounds(const std::vector<float>& stops, const Classification& classes) {
  std::vector<StopBound> pairs;
  for (std::size_t i = 0; i < stops.size() && i < classes.bounds.size(); ++i)
    pairs.push_back({stops[i], classes.bounds[i]});
  return pairs;
}

std::vector<ClassInterval> classesByStops(const Classification& classes, const std::vector<float>& stops,
                                          const ClassData& data, double& outside) {
  std::vector<ClassInterval> result;
  outside = 0;
  if (stops.size() < 2) return result;
  // The first index whose float is at or above x (data ascend, and so do their floats).
  auto firstAtOrAbove = [&](float x, bool above) {
    // With above set this gives the first index past x instead, so a value on the last stop still
    // counts as inside.
    return static_cast<std::size_t>(
        std::partition_point(data.values().begin(), data.values().end(),
                             [&](double v) { return above ? !(static_cast<float>(v) > x) : static_cast<float>(v) < x; }) -
        data.values().begin());
  };
  const std::size_t begin = firstAtOrAbove(stops.front(), false), end = firstAtOrAbove(stops.back(), true);
  outside = data.total() - (data.countBefore(end) - data.countBefore(begin));
  std::size_t first = begin;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    // With stops 0, 10 and 20, the value 10 goes to the second class and 20 stays there, as the
    // last class runs to end.
    const std::size_t last = i + 2 == stops.size() ? end : std::max(first, firstAtOrAbove(stops[i + 1], false));
    // classes.bounds must hold at least as many bounds as there are stops.
    result.push_back(classOf(data, classes.bounds[i], classes.bounds[i + 1], first, last));
    first = last;
  }
  return result;
}

LutTable classStopTable(const std::vector<float>& stops, const std::vector<int32_t>& colours) {
  LutTable table;
  if (stops.empty()) return table;
  auto colourOf = [&](std::size_t i) { return i < colours.size() ? colours[i] : (colours.empty() ? 0 : colours.back()); };
  for (std::size_t i = 0; i + 1 < stops.size(); ++i)
    table.push_back(classStop(stops[i], colourOf(i), stops[i + 1]));
  // With a single stop the unsigned index wraps to a huge number, and colourOf() falls back to the
  // last colour, or to 0 without colours.
  table.push_back(classStop(stops.back(), colourOf(stops.size() - 2), stops.back()));
  return table;
}

}  // namespace tintora
