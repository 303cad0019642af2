#include "ramps/ramp_transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp.h"
#include "ramps/ramp_text.h"
#include "ramps/ramp_transforms_parts.h"

namespace tintora {

namespace transforms {

void badParameter(const std::string& why) {
  throw TransformError(TransformError::Reason::BadParameter, why);
}

LutTable plainTable(const std::vector<RampNode>& nodes) {
  LutTable table;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const bool inner =
        k > 0 && k + 1 < nodes.size() && nodes[k - 1].value == nodes[k].value && nodes[k + 1].value == nodes[k].value;
    if (inner || (k > 0 && nodes[k] == nodes[k - 1])) continue;
    // The end of a held colour at an edge says nothing the "None" stop before it does not.
    if (!table.empty() && table.back().method == static_cast<double>(kNone) &&
        static_cast<int32_t>(table.back().color) == nodes[k].color && k + 1 < nodes.size() &&
        nodes[k + 1].value == nodes[k].value)
      continue;
    const bool holds = k + 1 < nodes.size() && nodes[k + 1].color == nodes[k].color;
    table.push_back(LutEntry{nodes[k].value, static_cast<double>(holds ? kNone : kLin),
                             static_cast<double>(nodes[k].color), 0, true});
  }
  fillUpperValues(table);
  return table;
}

double nextLoosening(std::size_t nodes, double done) {
  const double ratio = static_cast<double>(nodes) / std::max(done, 1e-3) / kMaxTransformStops;
  double factor = 2;
  while (factor < ratio && factor < 256) factor *= 2;
  return factor;
}

void appendSubStops(std::vector<RampNode>& nodes, double a, double b,
                    const std::function<ExactColour(double)>& colourAt, const std::function<double(int, int)>& spacing,
                    double looser) {
  const std::vector<double> fractions = sampleFractions(colourAt, spacing, looser);
  for (std::size_t k = 1; k + 1 < fractions.size(); ++k)
    nodes.push_back({a + fractions[k] * (b - a), roundedColour(colourAt(fractions[k]))});
}

}  // namespace transforms

using namespace transforms;

namespace {

// Samples per interval when the lightness profile is checked for a turn.
constexpr int kProfileSamples = 32;
// The check of a blend's steps between the sampler's probes.
// Halfway between the sampler's own probes (eight a step), where a corner it passed over shows most.
constexpr int kRefineProbes = 8;
constexpr int kRefineDepth = 10;
// How far (in channels) a step's chord may stray from the blend before the step is halved.
constexpr double kChordChannels = 0.5;

double uniformSpacing(int k, int n) {
  return static_cast<double>(k) / n;
}

struct Converted {
  double value;
  int method;
  int32_t color;
};

std::vector<Converted> convertedStops(const LutTable& table) {
  std::vector<Converted> stops;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const auto value = stopValue(table[k]);
    const auto method = stopMethod(table[k]);
    const auto color = stopColor(table[k]);
    if (!value || !method || !color) throw RampWriteError("stop " + std::to_string(k + 1) + " is not a number");
    stops.push_back({table[k].value, *method, *color & 0xFFFFFF});
  }
  return stops;
}

// The fraction whose shaped fraction is one half: where an Msh blend passes its middle.
double unshapedHalf(int method) {
  switch (method) {
    case kLog: return std::sqrt(0.5);
    case kExp: return 0.25;
    case kLogPlus: return std::pow(0.5, 0.25);
    case kExpPlus: return std::pow(0.5, 1.0 / 0.3);
    default: return 0.5;
  }
}

}  // namespace

std::vector<SubStop> blendSubStops(ColourSpace space, const UnitRgb& from, const UnitRgb& to, int method,
                                   double looser) {
  const auto code = static_cast<uint8_t>(method);
  const ColourBlend blend(space, from, to);
  auto colourAt = [&](double t) { return exactOf(blend.at(ShapeFraction(code, static_cast<float>(t)))); };
  std::vector<SubStop> out;
  auto keepsToChord = [&](double a, double b, const ExactColour& ca, const ExactColour& cb) {
    for (int j = 0; j < kRefineProbes; ++j) {
      const double f = (j + 0.5) / kRefineProbes;
      if (channelDistance(colourAt(a + (b - a) * f), mix(ca, cb, f)) > kChordChannels * looser) return false;
    }
    return true;
  };
  // A step whose chord strays from the blend between the sampler's probes (where a channel leaves the
  // gamut the blend turns a corner) is halved until it keeps to the tolerance.
  std::function<void(double, double, const ExactColour&, const ExactColour&, int)> refine =
      [&](double a, double b, const ExactColour& ca, const ExactColour& cb, int depth) {
        if (depth == 0 || keepsToChord(a, b, ca, cb)) return;
        const double m = (a + b) / 2;
        const ExactColour cm = colourAt(m);
        refine(a, m, ca, cm, depth - 1);
        out.push_back({m, cm});
        refine(m, b, cm, cb, depth - 1);
      };
  auto sample = [&](double a, double b, const std::function<double(int, int)>& spacing) {
    auto local = [&](double f) { return colourAt(a + f * (b - a)); };
    const std::vector<double> fractions = sampleFractions(local, spacing, looser);
    ExactColour previous = colourAt(a);
    for (std::size_t k = 1; k < fractions.size(); ++k) {
      const double t0 = a + fractions[k - 1] * (b - a), t = a + fractions[k] * (b - a);
      const ExactColour here = colourAt(t);
      refine(t0, t, previous, here, kRefineDepth);
      if (k + 1 < fractions.size()) out.push_back({t, here});
      previous = here;
    }
  };
  if (space == ColourSpace::Msh) {
    // A blend that keeps to its chord (close colours, or tolerances loosened that far) needs no
    // middle either, so a full table can be loosened into the stop limit as in the other spaces.
    if (keepsToChord(0, 1, colourAt(0), colourAt(1))) return out;
    // Closer at both ends: the hue turns fastest next to a saturated end and at the neutral middle.
    auto ends = [](int k, int n) { return 0.5 - 0.5 * std::cos(std::numbers::pi * k / n); };
    const double half = unshapedHalf(method);
    sample(0, half, ends);
    out.push_back({half, colourAt(half)});
    sample(half, 1, ends);
    return out;
  }
  // The concave shapes rise steeply at the start: their sub-stops take equal steps of the shape.
  sample(0, 1, [&](int k, int n) { return shapedSpacing(method, k, n); });
  return out;
}

TransformResult blendedTable(const LutTable& table, ColourSpace space, std::size_t first, std::size_t last,
                             const TransformProgress& progress) {
  const std::vector<Converted> stops = convertedStops(table);
  if (stops.size() < 2) badParameter("a blend needs two stops");
  if (first > last || last + 1 >= stops.size()) badParameter("no such interval");
  auto addItem = [&](std::size_t i, double looser, LutTable& out) {
    const Converted& s = stops[i];
    const bool blends = i >= first && i <= last && s.method >= kLin && s.method <= kExpPlus &&
                        s.color != stops[i + 1].color && stops[i + 1].value > s.value;
    out.push_back(
        LutEntry{s.value, static_cast<double>(blends ? kLin : s.method), static_cast<double>(s.color), 0, true});
    if (!blends) return;
    const double a = s.value, b = stops[i + 1].value;
    for (const SubStop& sub :
         blendSubStops(space, unitOf(exactOf(s.color)), unitOf(exactOf(stops[i + 1].color)), s.method, looser))
      out.push_back(LutEntry{a + sub.fraction * (b - a), static_cast<double>(kLin),
                             static_cast<double>(roundedColour(sub.colour)), 0, true});
  };
  auto finish = [](LutTable& out) {
    fillUpperValues(out);
    return std::move(out);
  };
  return withinStopLimit<LutTable>(stops.size(), progress, kMaxTransformStops, addItem, finish);
}

TransformResult evenLightnessTable(const LutTable& table, const TransformProgress& progress) {
  const std::vector<RampNode> ramp = linearNodes(table);
  auto notMonotone = [](const std::string& why) { throw TransformError(TransformError::Reason::NotMonotone, why); };
  if (ramp.size() < 2) notMonotone("the ramp has a single colour");
  for (std::size_t k = 1; k < ramp.size(); ++k)
    if (ramp[k].value == ramp[k - 1].value)
      notMonotone("the ramp has a hard edge at " + rampNumber(ramp[k].value) + ": its lightness cannot run evenly");
  auto lightness = [](const ExactColour& c) { return labFromSrgb(c.red, c.green, c.blue).L; };
  const double startL = cieLightness(ramp.front().color), endL = cieLightness(ramp.back().color);
  if (std::abs(endL - startL) < 1e-6) notMonotone("the lightness is the same at both ends");
  const double direction = endL > startL ? 1.0 : -1.0;
  // The profile must rise (or fall) throughout, inside the intervals too.
  for (std::size_t k = 0; k + 1 < ramp.size(); ++k) {
    const ExactColour from = exactOf(ramp[k].color), to = exactOf(ramp[k + 1].color);
    double before = lightness(from);
    for (int j = 1; j <= kProfileSamples; ++j) {
      const double now = lightness(mix(from, to, static_cast<double>(j) / kProfileSamples));
      // A level stretch (equal colours) is allowed: it takes no room.
      if ((now - before) * direction < -1e-9)
        notMonotone("the lightness does not " + std::string(direction > 0 ? "rise" : "fall") +
                    " throughout: it turns near " +
                    rampNumber(ramp[k].value + (ramp[k + 1].value - ramp[k].value) * (j - 1) / kProfileSamples));
      before = now;
    }
  }
  const double first = ramp.front().value, last = ramp.back().value;
  auto position = [&](double L) { return first + (L - startL) / (endL - startL) * (last - first); };

  auto addItem = [&](std::size_t k, double looser, std::vector<RampNode>& nodes) {
    const double L0 = cieLightness(ramp[k].color);
    nodes.push_back({position(L0), ramp[k].color});
    if (k + 1 == ramp.size()) return;
    const double L1 = cieLightness(ramp[k + 1].color);
    if (std::abs(L1 - L0) < 1e-9) return;  // a level stretch: its colours meet at one place
    const ExactColour from = exactOf(ramp[k].color), to = exactOf(ramp[k + 1].color);
    // The blend fraction whose lightness is the share q of the way from L0 to L1, found by
    // bisection: the profile is monotone.
    auto colourAt = [&](double q) {
      const double target = L0 + q * (L1 - L0);
      double lo = 0, hi = 1;
      for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2;
        ((lightness(mix(from, to, mid)) - target) * direction < 0 ? lo : hi) = mid;
      }
      return mix(from, to, (lo + hi) / 2);
    };
    appendSubStops(nodes, position(L0), position(L1), colourAt, uniformSpacing, looser);
  };
  auto finish = [&](std::vector<RampNode>& nodes) {
    nodes.front().value = first;
    nodes.back().value = last;
    return plainTable(nodes);
  };
  return withinStopLimit<std::vector<RampNode>>(ramp.size(), progress, kMaxTransformStops + 1, addItem, finish);
}

LutTable reversedTable(const LutTable& table) {
  const std::vector<RampNode> ramp = linearNodes(table);
  const double first = ramp.front().value, last = ramp.back().value;
  std::vector<RampNode> mirrored;
  for (auto it = ramp.rbegin(); it != ramp.rend(); ++it) mirrored.push_back({first + last - it->value, it->color});
  mirrored.front().value = first;
  mirrored.back().value = last;
  return plainTable(mirrored);
}

}  // namespace tintora
