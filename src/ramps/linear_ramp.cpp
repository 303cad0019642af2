#include "ramps/linear_ramp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "ramps/ramp.h"
#include "ramps/ramp_text.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

constexpr int kProbesPerStep = 8;
// Positions closer than this many gaps are one hard edge when nodes come back into a table.
constexpr double kEdgeSnap = 1.5;

struct Stop {
  double value;  // as stored: the file shows it as given, and reads back to the same 32-bit float
  int method;
  int32_t color;
};

std::vector<Stop> convertedStops(const LutTable& table) {
  if (table.empty()) throw RampWriteError("the table has no stops");
  std::vector<Stop> stops;
  stops.reserve(table.size());
  for (std::size_t k = 0; k < table.size(); ++k) {
    const LutEntry& entry = table[k];
    try {
      if (!entry.filled) throw RuntimeError(err::TypeMismatch);
      stops.push_back({entry.value, toInteger(entry.method), toLong(entry.color) & 0xFFFFFF});
      toSingle(entry.value);  // evaluation takes it as a 32-bit float: one that does not fit fails
    } catch (const RuntimeError&) {
      throw RampWriteError("stop " + std::to_string(k + 1) + " is not a number");
    }
    if (!std::isfinite(stops.back().value)) throw RampWriteError("stop " + std::to_string(k + 1) + " is not a number");
    if (k > 0 && static_cast<float>(stops[k].value) < static_cast<float>(stops[k - 1].value))
      throw RampWriteError("stop " + std::to_string(k + 1) + " lies below the stop before it");
  }
  return stops;
}

}  // namespace

double shapedSpacing(int method, int k, int n) {
  const double step = static_cast<double>(k) / n;
  if (method == kExp) return step * step;
  if (method == kExpPlus) return std::pow(step, 1.0 / 0.3);
  return step;
}

double channelDistance(const ExactColour& a, const ExactColour& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

ExactColour exactOf(int32_t color) {
  return {double(ColorRed(color)), double(ColorGreen(color)), double(ColorBlue(color))};
}

ExactColour mix(const ExactColour& a, const ExactColour& b, double t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

int32_t roundedColour(const ExactColour& colour) {
  auto channel = [](double value) { return static_cast<int>(roundHalfEven(std::clamp(value, 0.0, 255.0))); };
  return composeColor(channel(colour.red), channel(colour.green), channel(colour.blue));
}

std::vector<double> sampleFractions(const std::function<ExactColour(double)>& colourAt,
                                    const std::function<double(int, int)>& spacing, double looser, int maxSteps,
                                    bool* withinTolerance) {
  maxSteps = std::clamp(maxSteps, 1, kMaxSampleSteps);
  std::vector<double> fractions;
  std::vector<ExactColour> colours;
  // withDifference: the channel test alone is cheap and rules out most step counts before the
  // colour difference is worked out.
  auto closeEnough = [&](int n, bool withDifference) {
    fractions.resize(n + 1);
    colours.resize(n + 1);
    for (int k = 0; k <= n; ++k) {
      fractions[k] = k == 0 ? 0.0 : k == n ? 1.0 : spacing(k, n);
      colours[k] = colourAt(fractions[k]);
    }
    for (int k = 0; k < n; ++k) {
      for (int j = 1; j < kProbesPerStep; ++j) {
        const double t = static_cast<double>(j) / kProbesPerStep;
        const ExactColour linear = mix(colours[k], colours[k + 1], t);
        const ExactColour exact = colourAt(fractions[k] + (fractions[k + 1] - fractions[k]) * t);
        if (channelDistance(linear, exact) > 0.5 * looser) return false;
        if (withDifference && ciede2000(labFromSrgb(linear.red, linear.green, linear.blue),
                                        labFromSrgb(exact.red, exact.green, exact.blue)) > kSamplingTolerance * looser)
          return false;
      }
    }
    return true;
  };
  // The first count from `from` on that is close enough (or the cap): doubling steps, then halving
  // the last one, so a colour that needs many steps costs n log n probes, not n squared.
  auto fewest = [&](int from, bool withDifference) {
    if (from >= maxSteps || closeEnough(from, withDifference)) return std::min(from, maxSteps);
    int tooFew = from, enough = from;
    for (int step = 1;; step *= 2) {
      enough = std::min(tooFew + step, maxSteps);
      if (enough == maxSteps || closeEnough(enough, withDifference)) break;
      tooFew = enough;
    }
    while (enough - tooFew > 1) {
      const int middle = (tooFew + enough) / 2;
      (closeEnough(middle, withDifference) ? enough : tooFew) = middle;
    }
    return enough;
  };
  const int n = fewest(fewest(1, false), true);
  // The fractions of the count found, or of the cap, which may leave the tolerances unmet.
  if (withinTolerance && n == maxSteps) {
    *withinTolerance = closeEnough(n, true);
  } else {
    closeEnough(n, false);
    if (withinTolerance) *withinTolerance = true;
  }
  return fractions;
}

int sampleStepsWithin(std::size_t stops, std::size_t sampled) {
  if (sampled == 0) return kMaxSampleSteps;
  const auto room = static_cast<long long>(kMaxCount16) - static_cast<long long>(stops);
  // n steps add n - 1 stops.
  return static_cast<int>(std::clamp<long long>(room / static_cast<long long>(sampled) + 1, 1, kMaxSampleSteps));
}

std::vector<RampNode> linearNodes(const LutTable& table, std::vector<std::string>* notes) {
  const std::vector<Stop> stops = convertedStops(table);
  auto sampled = [&](std::size_t i) {
    return stops[i].method > kLin && stops[i].method < kNone && stops[i].color != stops[i + 1].color &&
           static_cast<float>(stops[i + 1].value) != static_cast<float>(stops[i].value);
  };
  auto fractionsFor = [&](std::size_t i, int maxSteps) {
    const auto method = static_cast<uint8_t>(stops[i].method);
    const ExactColour from = exactOf(stops[i].color), to = exactOf(stops[i + 1].color);
    auto exactAt = [&](double t) { return mix(from, to, ShapeFraction(method, static_cast<float>(t))); };
    return sampleFractions(
        exactAt, [&](int k, int n) { return shapedSpacing(method, k, n); }, 1.0, maxSteps);
  };
  // Each shaped interval's sub-stops as the tolerance asks for them.
  std::vector<std::vector<double>> fractions(stops.size());
  std::size_t needed = stops.size();
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    if (!sampled(i)) continue;
    fractions[i] = fractionsFor(i, kMaxSampleSteps);
    needed += fractions[i].size() - 2;
  }
  // More than a LUT holds once read back: the highest step count that fits caps the intervals that
  // asked for more, and they are sampled again.
  std::size_t coarser = 0;
  int cap = kMaxSampleSteps;
  if (needed > static_cast<std::size_t>(kMaxCount16)) {
    auto total = [&](int steps) {
      std::size_t sum = stops.size();
      for (const auto& f : fractions)
        if (!f.empty()) sum += std::min(f.size() - 1, static_cast<std::size_t>(steps)) - 1;
      return sum;
    };
    int low = 1, high = kMaxSampleSteps;
    while (low < high) {
      const int middle = (low + high + 1) / 2;
      if (total(middle) <= static_cast<std::size_t>(kMaxCount16))
        low = middle;
      else
        high = middle - 1;
    }
    cap = low;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
      if (fractions[i].size() > static_cast<std::size_t>(cap) + 1) {
        fractions[i] = fractionsFor(i, cap);
        ++coarser;
      }
    }
  }
  std::vector<RampNode> nodes;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const Stop& lower = stops[i];
    nodes.push_back({lower.value, lower.color});
    if (i + 1 == stops.size()) break;
    const Stop& upper = stops[i + 1];
    // An interval no value falls in.
    if (static_cast<float>(upper.value) == static_cast<float>(lower.value)) continue;
    if (lower.method < 0 || lower.method > kNone) {
      // Evaluation gives black to an interval of an unknown method.
      nodes.back().color = 0;
      nodes.push_back({upper.value, 0});
    } else if (lower.method == kNone) {
      nodes.push_back({upper.value, lower.color});
    } else if (!fractions[i].empty()) {
      const auto method = static_cast<uint8_t>(lower.method);
      const double span = upper.value - lower.value;
      // The sub-stops take our own evaluation's colours.
      for (std::size_t k = 1; k + 1 < fractions[i].size(); ++k)
        nodes.push_back(
            {lower.value + fractions[i][k] * span,
             BlendColor(lower.color, upper.color, ShapeFraction(method, static_cast<float>(fractions[i][k])))});
    }
  }
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  if (coarser > 0 && notes)
    notes->push_back(std::to_string(coarser) + " shaped intervals sampled more coarsely than 0.5 CIEDE2000 (at most " +
                     std::to_string(cap - 1) + " sub-stops each) to keep within the 32767 stops a LUT holds");
  return nodes;
}

double hardEdgeGap(double first, double last) {
  const double magnitude = std::max(std::abs(first), std::abs(last));
  return std::max((last - first) * 1e-6, std::max(magnitude, 1.0) * 1e-12);
}

namespace {

// Keeps the first and last node of every run at one position: the ones in between colour nothing.
std::vector<RampNode> withoutInnerRuns(const std::vector<RampNode>& nodes) {
  std::vector<RampNode> kept;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const bool inner =
        k > 0 && k + 1 < nodes.size() && nodes[k - 1].value == nodes[k].value && nodes[k + 1].value == nodes[k].value;
    if (!inner) kept.push_back(nodes[k]);
  }
  return kept;
}

}  // namespace

std::vector<RampNode> withSeparatedEdges(std::vector<RampNode> nodes) {
  nodes = withoutInnerRuns(nodes);
  if (nodes.size() < 2) return nodes;
  const double gap = hardEdgeGap(nodes.front().value, nodes.back().value);
  std::vector<RampNode> out;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    RampNode node = nodes[k];
    if (k + 1 < nodes.size() && nodes[k + 1].value == node.value) {
      if (out.empty()) continue;  // below the first position everything is no-data anyway
      // Half the room to the node before, at most: the edge must not pass it.
      node.value -= std::min(gap, (node.value - out.back().value) / 2);
    }
    out.push_back(node);
  }
  return out;
}

namespace {

// The shortest decimal (as rampNumber writes it) between low and high, each end taken in or not;
// of several that short, the one nearest `preferred`. The interval always holds a double, at worst
// written with 17 digits.
std::string shortestDecimalIn(double low, bool lowIn, double high, bool highIn, double preferred, int fewestDigits) {
  auto inside = [&](double x) { return (lowIn ? x >= low : x > low) && (highIn ? x <= high : x < high); };
  std::string fallback = rampNumber(preferred);
  double parsed = 0;
  std::from_chars(fallback.data(), fallback.data() + fallback.size(), parsed);
  if (!inside(parsed)) fallback = rampNumber(low + (high - low) / 2);
  constexpr int kProbes = 4;
  for (int digits = fewestDigits; digits < 17; ++digits) {
    std::string best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int k = 0; k <= kProbes; ++k) {
      const double probe = low + (high - low) * k / kProbes;
      char buffer[48];
      const auto written =
          std::to_chars(buffer, buffer + sizeof buffer, probe, std::chars_format::scientific, digits - 1);
      double x = 0;
      std::from_chars(buffer, written.ptr, x);
      if (!inside(x) || std::abs(x - preferred) >= bestDistance) continue;
      bestDistance = std::abs(x - preferred);
      best = rampNumber(x);
    }
    if (!best.empty()) return best.size() < fallback.size() ? best : fallback;
    if (fallback.size() <= static_cast<std::size_t>(digits) + 1) break;  // nothing shorter to find
  }
  return fallback;
}

// The gaps round a stop's 32-bit float, as doubles: the data on either side are its neighbours.
struct FloatGap {
  double value, lowerMiddle, upperMiddle;
  // Every decimal in the gaps rounds to the float, so none is shorter than the float's own digits.
  int fewestDigits;
};

FloatGap gapAround(float f) {
  const double below = std::nextafter(f, -std::numeric_limits<float>::infinity());
  const double above = std::nextafter(f, std::numeric_limits<float>::infinity());
  const double value = f;
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
  const std::string_view mantissa(buffer, std::find(buffer, written.ptr, 'e') - buffer);
  const auto digits =
      static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; }));
  return {value, std::isfinite(below) ? below + (value - below) / 2 : value,
          std::isfinite(above) ? value + (above - value) / 2 : value, std::max(digits, 1)};
}

// A stop's text: in the upper half of the gap below its float, the float itself included.
std::string stopText(const FloatGap& gap) {
  return shortestDecimalIn(gap.lowerMiddle, false, gap.value, true, gap.value, gap.fewestDigits);
}

// The last stop's text: in the lower half of the gap above its float, the float included.
std::string topText(const FloatGap& gap) {
  return shortestDecimalIn(gap.value, true, gap.upperMiddle, false, gap.value, gap.fewestDigits);
}

// A hair under an edge written as `edge`: above every datum below the edge's float.
std::string hairText(const FloatGap& gap, const std::string& edge) {
  double at = gap.value;
  std::from_chars(edge.data(), edge.data() + edge.size(), at);
  return shortestDecimalIn(gap.lowerMiddle, false, at, false, at, gap.fewestDigits);
}

}  // namespace

std::vector<WrittenNode> writtenNodes(const std::vector<RampNode>& nodes, bool separateEdges) {
  // Nodes at one 32-bit float are one position: below it the first one's colour, from it on the last's.
  struct Position {
    float value;
    int32_t below, from;
    bool edge;
  };
  std::vector<Position> positions;
  for (const RampNode& node : nodes) {
    const auto f = static_cast<float>(node.value);
    if (!positions.empty() && positions.back().value == f) {
      positions.back().edge = positions.back().edge || positions.back().from != node.color;
      positions.back().from = node.color;
    } else {
      positions.push_back({f, node.color, node.color, false});
    }
  }
  std::vector<WrittenNode> out;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const Position& p = positions[k];
    const FloatGap gap = gapAround(p.value);
    const bool top = k + 1 == positions.size() && k > 0;
    const std::string text = top ? topText(gap) : stopText(gap);
    // Below the first position everything is no-data: its edge has nothing to separate.
    if (p.edge && k > 0) {
      if (separateEdges || top)
        out.push_back({hairText(gap, top ? rampNumber(gap.value) : text), p.below});
      else
        out.push_back({text, p.below});
    }
    out.push_back({text, p.from});
  }
  return out;
}

void fillUpperValues(LutTable& table) {
  for (std::size_t k = 0; k < table.size(); ++k)
    table[k].upper = k + 1 < table.size() ? table[k + 1].value : table[k].value;
}

namespace {

// Merges the closest neighbouring stops (hard edges last) until the table holds what a LUT can: the
// later of each pair goes, except the last stop, so the ends stay where they were.
void mergeClosestStops(LutTable& table, std::vector<std::string>& notes) {
  const std::size_t limit = kMaxCount16;
  if (table.size() <= limit) return;
  const std::size_t before = table.size();
  std::vector<std::size_t> previous(table.size()), next(table.size());
  for (std::size_t k = 0; k < table.size(); ++k) previous[k] = k - 1, next[k] = k + 1;
  auto gapAfter = [&](std::size_t k) {
    const double gap = table[next[k]].value - table[k].value;
    return gap > 0 ? gap : std::numeric_limits<double>::infinity();
  };
  std::set<std::pair<double, std::size_t>> gaps;  // (gap to the next stop, stop)
  for (std::size_t k = 0; k + 1 < table.size(); ++k) gaps.insert({gapAfter(k), k});
  std::vector<bool> gone(table.size(), false);
  for (std::size_t left = table.size(); left > limit;) {
    const auto [gap, k] = *gaps.begin();
    gaps.erase(gaps.begin());
    // The pair k, next[k]: drop next[k] unless it is the last stop, then k.
    const std::size_t drop = next[k] + 1 < table.size() ? next[k] : k;
    const std::size_t prior = previous[drop], following = next[drop];
    if (drop == k) {
      if (prior < table.size()) gaps.erase({gapAfter(prior), prior});
    } else if (following < table.size()) {
      gaps.erase({gapAfter(drop), drop});
    }
    gone[drop] = true;
    if (prior < table.size()) next[prior] = following;
    if (following < table.size()) previous[following] = prior;
    if (prior < table.size() && following < table.size()) gaps.insert({gapAfter(prior), prior});
    --left;
  }
  LutTable kept;
  kept.reserve(limit);
  for (std::size_t k = 0; k < table.size(); ++k)
    if (!gone[k]) kept.push_back(table[k]);
  table = std::move(kept);
  notes.push_back(std::to_string(before) + " stops are more than a LUT holds (32767): the " +
                  std::to_string(before - limit) + " closest were merged into their neighbours");
}

}  // namespace

LutTable tableFromNodes(const std::vector<RampNode>& input, std::vector<std::string>& notes, RampPositions positions) {
  std::vector<RampNode> nodes = input;
  if (nodes.size() >= 3) {
    // A class that withSeparatedEdges ended a gap below the next: its colour held, then a new one a
    // gap later. Sub-stops of a steep shape can be as close, but never hold a colour.
    const double snap = kEdgeSnap * hardEdgeGap(nodes.front().value, nodes.back().value);
    for (std::size_t k = nodes.size() - 1; k-- > 1;)
      if (nodes[k + 1].value - nodes[k].value <= snap && nodes[k - 1].color == nodes[k].color &&
          nodes[k + 1].color != nodes[k].color)
        nodes[k].value = nodes[k + 1].value;
  }
  if (positions == RampPositions::Absolute)
    for (RampNode& node : nodes) node.value = floatRounded(node.value);
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  nodes = withoutInnerRuns(nodes);

  LutTable table;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const bool holds = k + 1 < nodes.size() && nodes[k + 1].color == nodes[k].color;
    // A colour held up to a hard edge: the stop before the edge says nothing the "None" does not.
    if (k > 0 && !table.empty() && table.back().method == static_cast<double>(kNone) &&
        static_cast<int32_t>(table.back().color) == nodes[k].color && k + 1 < nodes.size() &&
        nodes[k + 1].value == nodes[k].value)
      continue;
    table.push_back(LutEntry{nodes[k].value, static_cast<double>(holds ? kNone : kLin),
                             static_cast<double>(nodes[k].color), 0, true});
  }
  mergeClosestStops(table, notes);
  fillUpperValues(table);
  return table;
}

}  // namespace tintora
