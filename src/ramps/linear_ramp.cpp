#include "ramps/linear_ramp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "ramps/ramp.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

constexpr int kMaxSteps = 256;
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

// Where the k-th of n sub-stops of a shaped interval lies, as a fraction of it. The concave shapes
// rise steeply at the start, so their sub-stops take equal steps in the shaped fraction instead.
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

}  // namespace

int32_t roundedColour(const ExactColour& colour) {
  auto channel = [](double value) { return static_cast<int>(roundHalfEven(std::clamp(value, 0.0, 255.0))); };
  return composeColor(channel(colour.red), channel(colour.green), channel(colour.blue));
}

std::vector<double> sampleFractions(const std::function<ExactColour(double)>& colourAt,
                                    const std::function<double(int, int)>& spacing, double looser) {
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
    if (closeEnough(from, withDifference)) return from;
    int tooFew = from, enough = from;
    for (int step = 1;; step *= 2) {
      enough = std::min(tooFew + step, kMaxSteps);
      if (enough == kMaxSteps || closeEnough(enough, withDifference)) break;
      tooFew = enough;
    }
    while (enough - tooFew > 1) {
      const int middle = (tooFew + enough) / 2;
      (closeEnough(middle, withDifference) ? enough : tooFew) = middle;
    }
    return enough;
  };
  const int n = fewest(fewest(1, false), true);
  closeEnough(n, false);  // the fractions of the count found (or of the cap)
  return fractions;
}

std::vector<RampNode> linearNodes(const LutTable& table) {
  const std::vector<Stop> stops = convertedStops(table);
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
    } else if (lower.method != kLin && lower.color != upper.color) {
      const auto method = static_cast<uint8_t>(lower.method);
      const ExactColour from = exactOf(lower.color), to = exactOf(upper.color);
      auto exactAt = [&](double t) { return mix(from, to, ShapeFraction(method, static_cast<float>(t))); };
      const std::vector<double> fractions =
          sampleFractions(exactAt, [&](int k, int n) { return shapedSpacing(method, k, n); });
      const double span = upper.value - lower.value;
      // The sub-stops take our own evaluation's colours.
      for (std::size_t k = 1; k + 1 < fractions.size(); ++k)
        nodes.push_back(
            {lower.value + fractions[k] * span,
             BlendColor(lower.color, upper.color, ShapeFraction(method, static_cast<float>(fractions[k])))});
    }
  }
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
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

void fillUpperValues(LutTable& table) {
  for (std::size_t k = 0; k < table.size(); ++k)
    table[k].upper = k + 1 < table.size() ? table[k + 1].value : table[k].value;
}

LutTable tableFromNodes(const std::vector<RampNode>& input) {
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
  fillUpperValues(table);
  return table;
}

}  // namespace tintora
