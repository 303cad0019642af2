// The value scales: log10, symlog, power, centre and equalisation, and the ramp placed by one.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ramps/ramp_text.h"
#include "ramps/ramp_transforms.h"
#include "ramps/ramp_transforms_parts.h"

namespace tintora {

using namespace transforms;

namespace {

constexpr double kMinGamma = 0.01, kMaxGamma = 100;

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
      // Beyond these a power crushes the whole ramp into one end of the range (at 1e308 into one stop).
      if (!(scale.parameter >= kMinGamma && scale.parameter <= kMaxGamma))
        badParameter("gamma must be from " + rampNumber(kMinGamma) + " to " + rampNumber(kMaxGamma) + ", not " +
                     rampNumber(scale.parameter));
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

}  // namespace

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


}  // namespace tintora
