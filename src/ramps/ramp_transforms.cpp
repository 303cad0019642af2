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

namespace tintora {

namespace {

// Past this many loosenings (a factor of 2 each) the nodes alone are too many.
constexpr int kMaxLoosenings = 8;
// Samples per interval when the lightness profile is checked for a turn.
constexpr int kProfileSamples = 32;
constexpr std::size_t kProgressEvery = 512;
// The check of a blend's steps between the sampler's probes.
// Halfway between the sampler's own probes (eight a step), where a corner it passed over shows most.
constexpr int kRefineProbes = 8;
constexpr int kRefineDepth = 10;

UnitRgb unitOf(const ExactColour& c) {
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}
ExactColour exactOf(const UnitRgb& c) {
  return {c.red * 255.0, c.green * 255.0, c.blue * 255.0};
}

[[noreturn]] void badParameter(const std::string& why) {
  throw TransformError(TransformError::Reason::BadParameter, why);
}

// matplotlib's symmetric log with a linear scale of 1 in base 10: linear within the threshold, and
// joined to the logarithm outside without a kink in the value.
constexpr double kSymlogLinearScale = 1.0 / (1.0 - 1.0 / 10.0);
double symlog(double v, double threshold) {
  const double magnitude = std::abs(v);
  if (magnitude <= threshold) return v * kSymlogLinearScale;
  return std::copysign(threshold * (kSymlogLinearScale + std::log10(magnitude / threshold)), v);
}
double inverseSymlog(double y, double threshold) {
  const double magnitude = std::abs(y);
  if (magnitude <= threshold * kSymlogLinearScale) return y / kSymlogLinearScale;
  return std::copysign(threshold * std::pow(10.0, magnitude / threshold - kSymlogLinearScale), y);
}

void checkScale(const ValueScale& scale, double low, double high) {
  if (!(std::isfinite(low) && std::isfinite(high) && low < high)) badParameter("the value range is empty");
  switch (scale.kind) {
    case ScaleKind::Log10:
      if (!(low > 0))
        throw TransformError(TransformError::Reason::NotPositive,
                             "a log scale needs values above 0, and the range starts at " + rampNumber(low));
      break;
    case ScaleKind::Symlog:
      if (!(scale.parameter > 0 && std::isfinite(scale.parameter)))
        badParameter("the linear threshold must be above 0");
      break;
    case ScaleKind::Power:
      if (!(scale.parameter > 0 && std::isfinite(scale.parameter))) badParameter("gamma must be above 0");
      break;
    case ScaleKind::Centre:
      if (!(scale.parameter > low && scale.parameter < high))
        badParameter("the centre " + rampNumber(scale.parameter) + " is not inside " + rampNumber(low) + " to " +
                     rampNumber(high));
      break;
    case ScaleKind::Equalise: {
      double total = 0;
      for (std::size_t k = 0; k < scale.data.size(); ++k) {
        const WeightedValue& d = scale.data[k];
        if (!std::isfinite(d.value) || !(d.count >= 0) || (k > 0 && !(d.value > scale.data[k - 1].value)))
          badParameter("the data values are not ascending numbers with counts");
        total += d.count;
      }
      if (scale.data.size() < 2 || !(total > 0)) badParameter("equalising needs at least two data values");
      break;
    }
  }
}

// Equalisation: the cumulative share of the objects up to and including each value, as GMT's
// grd2cpt -E+c builds it, linear between the values. The first value starts at 0, so the lowest
// value takes the ramp's first colour.
struct CumulativeShare {
  std::vector<double> values, shares;

  explicit CumulativeShare(const std::vector<WeightedValue>& data) {
    double total = 0;
    for (const WeightedValue& d : data) total += d.count;
    double sum = 0;
    for (std::size_t k = 0; k < data.size(); ++k) {
      sum += data[k].count;
      values.push_back(data[k].value);
      shares.push_back(k == 0 ? 0.0 : k + 1 == data.size() ? 1.0 : sum / total);
    }
  }
  double place(double v) const {
    if (v <= values.front()) return 0;
    if (v >= values.back()) return 1;
    const std::size_t k = std::upper_bound(values.begin(), values.end(), v) - values.begin();
    return shares[k - 1] + (v - values[k - 1]) / (values[k] - values[k - 1]) * (shares[k] - shares[k - 1]);
  }
  double value(double u) const {
    if (u <= 0) return values.front();
    if (u >= 1) return values.back();
    // The first value whose share reaches u; a value of no objects (a flat share) is passed over.
    const std::size_t k = std::lower_bound(shares.begin(), shares.end(), u) - shares.begin();
    if (shares[k] == shares[k - 1]) return values[k];
    return values[k - 1] + (u - shares[k - 1]) / (shares[k] - shares[k - 1]) * (values[k] - values[k - 1]);
  }
};

// A checked scale over one range, with what every place and value needs worked out once: the
// transformed ends (log and symlog) and the equalising share.
class PreparedScale {
 public:
  PreparedScale(const ValueScale& scale, double low, double high)
      : scale_(scale),
        low_(low),
        high_(high),
        share_(scale.kind == ScaleKind::Equalise ? CumulativeShare(scale.data)
                                                 : CumulativeShare(std::vector<WeightedValue>{})) {
    if (scale.kind == ScaleKind::Log10) {
      lowEnd_ = std::log10(low);
      highEnd_ = std::log10(high);
    } else if (scale.kind == ScaleKind::Symlog) {
      lowEnd_ = symlog(low, scale.parameter);
      highEnd_ = symlog(high, scale.parameter);
    }
  }

  double place(double v) const {
    switch (scale_.kind) {
      case ScaleKind::Log10: return (std::log10(v) - lowEnd_) / (highEnd_ - lowEnd_);
      case ScaleKind::Symlog: return (symlog(v, scale_.parameter) - lowEnd_) / (highEnd_ - lowEnd_);
      case ScaleKind::Power: return std::pow(std::max((v - low_) / (high_ - low_), 0.0), scale_.parameter);
      case ScaleKind::Centre: {
        const double c = scale_.parameter;
        return v < c ? 0.5 * (v - low_) / (c - low_) : 0.5 + 0.5 * (v - c) / (high_ - c);
      }
      case ScaleKind::Equalise: return share_.place(v);
    }
    return 0;
  }

  double value(double u) const {
    if (u <= 0) return low_;
    if (u >= 1) return high_;
    switch (scale_.kind) {
      case ScaleKind::Log10: return std::pow(10.0, lowEnd_ + u * (highEnd_ - lowEnd_));
      case ScaleKind::Symlog: return inverseSymlog(lowEnd_ + u * (highEnd_ - lowEnd_), scale_.parameter);
      case ScaleKind::Power: return low_ + std::pow(u, 1.0 / scale_.parameter) * (high_ - low_);
      case ScaleKind::Centre: {
        const double c = scale_.parameter;
        return u < 0.5 ? low_ + 2 * u * (c - low_) : c + (2 * u - 1) * (high_ - c);
      }
      case ScaleKind::Equalise: return share_.value(u);
    }
    return low_;
  }

 private:
  const ValueScale& scale_;
  double low_, high_;
  double lowEnd_ = 0, highEnd_ = 0;  // the ends on the log or symlog axis
  CumulativeShare share_;
};

// Nodes into stops without tableFromNodes' snapping of near neighbours to edges: a log scale packs
// real stops far closer than a file's edge gap at the low end. A colour held to the next node is a
// "None" stop; of three or more nodes at one position only the first and last count.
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

// How far to loosen after an attempt that passed the stop limit with `nodes` nodes `done` of the way
// through: doubled until the count expected at the end, if the count falls as the tolerance rises,
// would fit.
double nextLoosening(std::size_t nodes, double done) {
  const double ratio = static_cast<double>(nodes) / std::max(done, 1e-3) / kMaxTransformStops;
  double factor = 2;
  while (factor < ratio && factor < 256) factor *= 2;
  return factor;
}

void report(const TransformProgress& progress, std::size_t done, std::size_t total) {
  if (progress && total > 0 && done % kProgressEvery == 0) progress(static_cast<double>(done) / total);
}

// Runs `step` over the items into one output with the tolerances loosened attempt by attempt until
// `finish` makes it a table that fits. An attempt stops once its output has passed `limit`, so a step
// too tight costs no more than one that fits.
template <typename Out, typename Step, typename Finish>
TransformResult withinStopLimit(std::size_t items, const TransformProgress& progress, std::size_t limit, Step step,
                                Finish finish) {
  double looser = 1;
  for (int attempt = 0; attempt <= kMaxLoosenings; ++attempt) {
    Out out;
    double done = 1;  // how much of the ramp the attempt got through
    for (std::size_t k = 0; k < items; ++k) {
      report(progress, k, items);
      if (out.size() > limit) {
        done = static_cast<double>(k) / items;
        break;
      }
      step(k, looser, out);
    }
    if (done >= 1) {
      LutTable table = finish(out);
      if (table.size() <= kMaxTransformStops) return {std::move(table), looser};
    }
    looser *= nextLoosening(out.size(), done);
  }
  throw TransformError(TransformError::Reason::TooManyStops,
                       "the result would need more than " + std::to_string(kMaxTransformStops) + " stops");
}

// Appends the sub-stops (not the ends) of a segment from `a` to `b` whose colour at fraction f is
// colourAt(f).
void appendSubStops(std::vector<RampNode>& nodes, double a, double b,
                    const std::function<ExactColour(double)>& colourAt, const std::function<double(int, int)>& spacing,
                    double looser) {
  const std::vector<double> fractions = sampleFractions(colourAt, spacing, looser);
  for (std::size_t k = 1; k + 1 < fractions.size(); ++k)
    nodes.push_back({a + fractions[k] * (b - a), roundedColour(colourAt(fractions[k]))});
}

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
  // A step whose chord strays from the blend between the sampler's probes (where a channel leaves the
  // gamut the blend turns a corner) is halved until it keeps to half a channel.
  std::function<void(double, double, const ExactColour&, const ExactColour&, int)> refine =
      [&](double a, double b, const ExactColour& ca, const ExactColour& cb, int depth) {
        bool close = true;
        for (int j = 0; j < kRefineProbes && close; ++j) {
          const double f = (j + 0.5) / kRefineProbes;
          const ExactColour exact = colourAt(a + (b - a) * f), chord = mix(ca, cb, f);
          close = channelDistance(exact, chord) <= 0.5 * looser;
        }
        if (close || depth == 0) return;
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

double scalePlace(const ValueScale& scale, double low, double high, double value) {
  checkScale(scale, low, high);
  return PreparedScale(scale, low, high).place(value);
}

double scaleValue(const ValueScale& scale, double low, double high, double place) {
  checkScale(scale, low, high);
  return PreparedScale(scale, low, high).value(place);
}

TransformResult scaledTable(const LutTable& table, const ValueScale& scale, double low, double high,
                            const TransformProgress& progress) {
  if (scale.kind == ScaleKind::Equalise && !scale.data.empty()) {
    low = scale.data.front().value;
    high = scale.data.back().value;
  }
  checkScale(scale, low, high);
  const std::vector<RampNode> ramp = linearNodes(table);
  const double first = ramp.front().value, last = ramp.back().value;
  if (!(last > first)) badParameter("the ramp has a single value");
  const PreparedScale prepared(scale, low, high);
  auto place = [&](double v) { return prepared.place(v); };
  auto value = [&](double u) { return prepared.value(u); };
  std::vector<double> places;
  for (const RampNode& node : ramp) places.push_back((node.value - first) / (last - first));

  auto addItem = [&](std::size_t k, double looser, std::vector<RampNode>& nodes) {
    const double v = value(places[k]);
    nodes.push_back({v, ramp[k].color});
    if (k + 1 == ramp.size() || places[k + 1] == places[k] || ramp[k].color == ramp[k + 1].color) return;
    const double u0 = places[k], u1 = places[k + 1], v1 = value(u1);
    if (!(v1 > v)) return;
    const ExactColour from = exactOf(ramp[k].color), to = exactOf(ramp[k + 1].color);
    auto colourAt = [&](double f) {
      const double w = (place(v + f * (v1 - v)) - u0) / (u1 - u0);
      return mix(from, to, std::clamp(w, 0.0, 1.0));
    };
    // Equal steps of the place, so a decade takes as many sub-stops as the next.
    auto spacing = [&](int j, int n) { return (value(u0 + (u1 - u0) * j / n) - v) / (v1 - v); };
    appendSubStops(nodes, v, v1, colourAt, spacing, looser);
  };
  auto finish = [&](std::vector<RampNode>& nodes) {
    nodes.back().value = high;  // exactly, whatever the rounding of the inverse
    return plainTable(nodes);
  };
  return withinStopLimit<std::vector<RampNode>>(ramp.size(), progress, kMaxTransformStops + 1, addItem, finish);
}

TransformResult blendedTable(const LutTable& table, ColourSpace space, std::size_t first, std::size_t last,
                             const TransformProgress& progress) {
  const std::vector<Converted> stops = convertedStops(table);
  if (stops.size() < 2 || first > last || last + 1 >= stops.size()) badParameter("no such interval");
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
