/*
 * Finds the scale along which a row of coloured values changes most evenly, converts between
 * values and places on that scale, and picks round ticks for it. The non-linear arithmetic is left
 * to the ramp transforms, reached through one conversion of the axis into their scale type, while
 * linear is worked out here. The search builds a list of candidate scales, scores each against
 * linear by the same conversion to places, and keeps linear unless another wins clearly. The tick
 * code falls back to the linear kind of ticks when a scale yields too few. Nothing is kept between
 * calls.
 */
#include "legend/legend_axis.h"

#include <algorithm>
#include <cmath>

#include "ramps/ramp_text.h"
#include "ramps/ramp_transforms.h"
#include "util/legend_numbers.h"

namespace tintora {

namespace {

constexpr std::size_t kFewestSamples = 8;
constexpr int kShares = 32;
constexpr double kClearlyBetter = 0.7;  // the best score must be under this share of linear's
constexpr double kLeastGain = 0.5;      // and below it by a factor of 2 in spacing (its log)
constexpr double kNearBest = 1.05, kNearBestSlack = 0.05;
constexpr int kMostTicks = 7, kFewestTicks = 3;

// Has no case for linear, which would come out as a power scale, so callers deal with linear
// before calling this.
ValueScale scaleOf(const LegendAxis& axis) {
  ValueScale scale;
  scale.kind = axis.kind == LegendAxis::Kind::Log10 ? ScaleKind::Log10
               : axis.kind == LegendAxis::Kind::Symlog ? ScaleKind::Symlog
                                                      : ScaleKind::Power;
  scale.parameter = axis.parameter;
  return scale;
}

// Every `step`-th of the values, counted from the last so the top one stays.
std::vector<double> thinned(const std::vector<double>& values) {
  if (int(values.size()) <= kMostTicks) return values;
  // Rounds up, so at most kMostTicks remain: 10 values give a step of 2 and keep indices 1, 3, 5,
  // 7 and 9.
  const std::size_t step = (values.size() + kMostTicks - 1) / kMostTicks;
  std::vector<double> kept;
  for (std::size_t i = 0; i < values.size(); ++i)
    if ((values.size() - 1 - i) % step == 0) kept.push_back(values[i]);
  return kept;
}

// The powers of ten from the larger of low and from up to high, ascending. That larger one must be
// above 0 for its logarithm; an empty result means the range is reversed or holds no power of ten.
std::vector<double> decadesBetween(double low, double high, double from) {
  std::vector<double> out;
  if (!(high >= low) || !(high > 0)) return out;
  // The 1e-9 keeps a power of ten that is itself a bound when its logarithm lands a hair to the
  // wrong side of the whole number.
  const int first = int(std::ceil(std::log10(std::max(low, from)) - 1e-9)), last = int(std::floor(std::log10(high) + 1e-9));
  for (int k = first; k <= last; ++k) out.push_back(std::pow(10.0, k));
  return out;
}

// The candidates in the order that wins near-ties: simplest first, then the roundest parameters.
std::vector<LegendAxis> candidates(double low, double high) {
  std::vector<LegendAxis> out;
  // Log10 is offered only above 0, so scoring it later cannot throw for a range it does not fit.
  if (low > 0) out.push_back({LegendAxis::Kind::Log10, 1});
  const double largest = std::max(std::abs(low), std::abs(high));
  if (largest > 0) {
    // For a range of 0 to 250 top is 2, so the thresholds run 100, 10, down to 0.0001, then 500
    // down to 0.0005, then 200 down to 0.0002.
    const int top = int(std::floor(std::log10(largest)));
    for (const double factor : {1.0, 5.0, 2.0})
      for (int k = top; k >= top - 6; --k) out.push_back({LegendAxis::Kind::Symlog, factor * std::pow(10.0, k)});
  }
  // A power of 1 is left out as it equals linear, and the two-digit loops skip multiples of ten
  // because these two loops have already added them.
  for (int g = 1; g <= 9; ++g) out.push_back({LegendAxis::Kind::Power, g / 10.0});
  for (int g = 2; g <= 10; ++g) out.push_back({LegendAxis::Kind::Power, double(g)});
  for (int g = 11; g <= 99; ++g)
    if (g % 10 != 0) out.push_back({LegendAxis::Kind::Power, g / 100.0});
  for (int g = 11; g <= 99; ++g)
    if (g % 10 != 0) out.push_back({LegendAxis::Kind::Power, g / 10.0});
  return out;
}

double colourDistance(int32_t a, int32_t b) {
  const double dr = ((a >> 16) & 0xFF) - ((b >> 16) & 0xFF), dg = ((a >> 8) & 0xFF) - ((b >> 8) & 0xFF),
               db = (a & 0xFF) - (b & 0xFF);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

std::optional<LegendAxis> legendAxisFromText(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  if (colon == std::string::npos) {
    if (name == "linear") return LegendAxis{};
    if (name == "log10") return LegendAxis{LegendAxis::Kind::Log10, 1};
    return std::nullopt;
  }
  double parameter = 0;
  // The negated comparison turns away NaN as well as 0 and negative numbers.
  if (!readNumber(text.substr(colon + 1), parameter) || !(parameter > 0) || !std::isfinite(parameter)) return std::nullopt;
  if (name == "symlog") return LegendAxis{LegendAxis::Kind::Symlog, parameter};
  if (name == "power") return LegendAxis{LegendAxis::Kind::Power, parameter};
  return std::nullopt;
}

std::string legendAxisText(const LegendAxis& axis) {
  switch (axis.kind) {
    case LegendAxis::Kind::Linear: return "linear";
    case LegendAxis::Kind::Log10: return "log10";
    case LegendAxis::Kind::Symlog: return "symlog:" + peopleNumber(axis.parameter);
    case LegendAxis::Kind::Power: return "power:" + peopleNumber(axis.parameter);
  }
  return "linear";
}

double axisPlace(const LegendAxis& axis, double low, double high, double value) {
  // A range without width would divide by 0, so every value sits in the middle; axisValue answers
  // high for the same case.
  if (!(high > low)) return 0.5;
  if (axis.kind == LegendAxis::Kind::Linear) return (value - low) / (high - low);
  return scalePlace(scaleOf(axis), low, high, value);
}

double axisValue(const LegendAxis& axis, double low, double high, double place) {
  if (!(high > low)) return high;
  if (axis.kind == LegendAxis::Kind::Linear) return low + (high - low) * place;
  return scaleValue(scaleOf(axis), low, high, place);
}

bool axisFits(const LegendAxis& axis, double low, double high, std::string& why) {
  if (axis.kind == LegendAxis::Kind::Linear || !(high > low)) return true;
  try {
    // A trial placement whose result is dropped: only whether it throws matters. The reason is
    // written only on failure.
    scalePlace(scaleOf(axis), low, high, low);
    return true;
  } catch (const TransformError& error) {
    why = "--axis " + legendAxisText(axis) + ": " + error.what();
    return false;
  }
}

// Needs the samples ascending by value, as the first and last are taken as the range. A default
// axis, which is linear, is the answer for too few samples, a single colour or no clear winner.
LegendAxis findLegendAxis(const std::vector<ColouredValue>& samples) {
  if (samples.size() < kFewestSamples) return {};
  std::vector<double> travelled{0};
  // Running sum of colour distance, so travelled[i] is how far the colour has moved from the first
  // sample to sample i.
  for (std::size_t i = 1; i < samples.size(); ++i)
    travelled.push_back(travelled.back() + colourDistance(samples[i - 1].colour, samples[i].colour));
  const double total = travelled.back();
  const double low = samples.front().value, high = samples.back().value;
  if (!(total > 0) || !(high > low)) return {};
  // The places where the colour has travelled 1/kShares, 2/kShares, ... of its way: on the axis of
  // the scale that placed a ramp they lie evenly between its colours, and their spacing changes only
  // at them. An axis scores the total variation of the spacing's log.
  auto unevenness = [&](const LegendAxis& axis) {
    std::vector<double> places;
    for (const ColouredValue& sample : samples) places.push_back(axisPlace(axis, low, high, sample.value));
    double score = 0, before = 0, previous = 0;
    std::size_t i = 1;
    for (int j = 1; j <= kShares; ++j) {
      const double share = total * j / kShares;
      while (i + 1 < samples.size() && travelled[i] < share) ++i;
      const double span = travelled[i] - travelled[i - 1];
      const double place =
          span > 0 ? places[i - 1] + (share - travelled[i - 1]) / span * (places[i] - places[i - 1]) : places[i];
      // The floor keeps the logarithm finite when two places coincide. Equal spacings add nothing
      // to the score, and one that doubles adds about 0.69 whatever its size.
      const double spacing = std::log(std::max(place - previous, 1e-12));
      if (j > 1) score += std::abs(spacing - before);
      before = spacing;
      previous = place;
    }
    return score;
  };
  const double linear = unevenness({});
  const std::vector<LegendAxis> tried = candidates(low, high);
  std::vector<double> scores;
  double best = linear;
  for (const LegendAxis& axis : tried) {
    scores.push_back(unevenness(axis));
    best = std::min(best, scores.back());
  }
  // Both tests must pass: linear 4 against best 2.5 does (2.5 is under 2.8, gain 1.5), while
  // linear 1 against best 0.6 stays linear as the gain is only 0.4.
  if (!(best < kClearlyBetter * linear) || linear - best < kLeastGain) return {};
  // The first candidate close enough wins, not the lowest score, so the order of candidates
  // matters: with a best of 2, any score up to 2.15 will do.
  for (std::size_t i = 0; i < tried.size(); ++i)
    if (scores[i] <= best * kNearBest + kNearBestSlack) return tried[i];
  return {};
}

std::vector<double> axisTicks(const LegendAxis& axis, double low, double high, int& decimals) {
  decimals = -1;  // the shortest form, for all but the linear ticks
  std::vector<double> ticks;
  switch (axis.kind) {
    case LegendAxis::Kind::Linear: break;
    case LegendAxis::Kind::Log10: {
      ticks = decadesBetween(low, high, low);
      if (int(ticks.size()) < kFewestTicks) {
        ticks.clear();
        // Starts a decade lower so that 2 and 5 times a power of ten below low can still count.
        // For 3 to 40 the powers 1 and 10 are tried, giving 5, 10 and 20.
        for (double decade : decadesBetween(low / 10, high, low / 10))
          for (const double factor : {1.0, 2.0, 5.0})
            if (const double v = factor * decade; v >= low * (1 - 1e-12) && v <= high * (1 + 1e-12)) ticks.push_back(v);
      }
      ticks = thinned(ticks);
      break;
    }
    case LegendAxis::Kind::Symlog: {
      std::vector<double> below, above;
      // Works on magnitudes, then negates and inserts at the front so the list ascends towards 0.
      // A side that does not reach the threshold gives nothing.
      for (double decade : decadesBetween(axis.parameter, -low, axis.parameter)) below.insert(below.begin(), -decade);
      for (double decade : decadesBetween(axis.parameter, high, axis.parameter)) above.push_back(decade);
      below = thinned(below);
      above = thinned(above);
      ticks = below;
      if (low <= 0 && high >= 0) ticks.push_back(0);
      ticks.insert(ticks.end(), above.begin(), above.end());
      if (int(ticks.size()) > kMostTicks + 2) ticks = thinned(ticks);
      break;
    }
    case LegendAxis::Kind::Power: {
      constexpr double kWindow = 0.06;
      for (int i = 0; i <= 5; ++i) {
        const double place = i / 5.0;
        // Each tick may come from a window of 0.06 either side of its place, cut off at the ends
        // of the bar: place 0.4 searches 0.34 to 0.46.
        const double from = axisValue(axis, low, high, std::max(0.0, place - kWindow));
        const double to = axisValue(axis, low, high, std::min(1.0, place + kWindow));
        int needs = 0;
        // Just below the window's start, so its start may be the tick.
        const double tick = roundestBetween(from - (to - from) * 1e-3, to, needs);
        // Neighbouring windows can settle on the same round value; only a larger one is added, so
        // the ticks strictly ascend.
        if (ticks.empty() || tick > ticks.back()) ticks.push_back(tick);
      }
      break;
    }
  }
  // Linear arrives here with no ticks and so takes the pretty ones, as does a scale with under
  // three: symlog with threshold 10 over 0 to 50 has only 0 and 10. Its own ticks are then
  // dropped, and decimals changes with them.
  if (int(ticks.size()) >= kFewestTicks) return ticks;
  const LegendTicks pretty = barTicks(low, high);
  decimals = pretty.decimals;
  return pretty.values;
}

}  // namespace tintora
