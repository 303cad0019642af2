#include "classes/natural_breaks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tintora {

namespace {

// Running weighted sums about a central value: the squared deviations of any run of values are then
// two subtractions, and an offset of the data (1e9) costs no digits.
class RunCosts {
 public:
  explicit RunCosts(const ClassData& data) : sums_(data.size() + 1) {
    const double origin = data.quantile(0.5);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const long double w = data.count(i);
      const long double d = static_cast<long double>(data.value(i)) - origin;
      sums_[i + 1] = {sums_[i].weight + w, sums_[i].first + w * d, sums_[i].second + w * d * d};
      deviation_ = std::max(deviation_, static_cast<double>(std::fabs(d)));
    }
    weight_.resize(sums_.size());
    first_.resize(sums_.size());
    for (std::size_t i = 0; i < sums_.size(); ++i) {
      weight_[i] = static_cast<double>(sums_[i].weight);
      first_[i] = static_cast<double>(sums_[i].first);
      firstMax_ = std::max(firstMax_, std::fabs(first_[i]));
    }
  }
  // spread in doubles, within spreadError() of the long double one (plus 2^-50 of itself).
  double quickSpread(std::size_t from, std::size_t to) const {
    const double s = first_[to] - first_[from];
    return s * s / (weight_[to] - weight_[from]);
  }
  // A bound on the error of quickSpread: the prefix sums' rounding to double moves s by at most
  // 2^-52 of the largest |sum w d| and the weight by 2^-52 of all the weight, and |s| / w and the
  // mean's square are at most the largest |d| and its square.
  double spreadError() const {
    const double total = weight_.back();
    return 0x1p-48 * (deviation_ * firstMax_ + deviation_ * deviation_ * total);
  }
  // The squared deviations of values [from, to) about their weighted mean (from < to).
  long double operator()(std::size_t from, std::size_t to) const {
    const long double cost = second(from, to) - spread(from, to);
    return cost > 0 ? cost : 0;  // a run of one value can come out a rounding below zero
  }
  // The parts of it: sum w d^2, and (sum w d)^2 / sum w.
  long double second(std::size_t from, std::size_t to) const { return sums_[to].second - sums_[from].second; }
  long double spread(std::size_t from, std::size_t to) const {
    const long double s = sums_[to].first - sums_[from].first;
    return s * s / (sums_[to].weight - sums_[from].weight);
  }
  long double secondBefore(std::size_t end) const { return sums_[end].second; }

 private:
  struct Sums {
    long double weight = 0, first = 0, second = 0;
  };
  std::vector<Sums> sums_;  // sums_[i]: over values [0, i)
  std::vector<double> weight_, first_;  // the same rounded to double, for the quick search
  double deviation_ = 0, firstMax_ = 0;
};

constexpr long double kInfinite = std::numeric_limits<long double>::infinity();

struct Layers {
  std::size_t m;
  int k;
  std::vector<uint32_t> splits;  // splits[(c - 2) * (m + 1) + j]: where the last class of c starts
  uint32_t& split(int c, std::size_t j) { return splits[static_cast<std::size_t>(c - 2) * (m + 1) + j]; }
};

NaturalBreaks backtrack(Layers& layers, std::vector<double> sdcm) {
  NaturalBreaks result;
  result.sdcm = std::move(sdcm);
  result.ends.assign(static_cast<std::size_t>(layers.k), layers.m);
  std::size_t j = layers.m;
  for (int c = layers.k; c >= 2; --c) {
    j = layers.split(c, j);
    result.ends[static_cast<std::size_t>(c - 2)] = j;
  }
  return result;
}

template <typename FillLayer>
NaturalBreaks solve(const ClassData& data, int k, FillLayer fillLayer) {
  const std::size_t m = data.size();
  if (m == 0) return {};
  k = std::clamp(k, 1, static_cast<int>(m));
  const RunCosts cost(data);
  std::vector<long double> previous(m + 1, kInfinite), current(m + 1, kInfinite);
  for (std::size_t j = 1; j <= m; ++j) previous[j] = cost(0, j);
  std::vector<double> sdcm{static_cast<double>(previous[m])};
  Layers layers{m, k, std::vector<uint32_t>(static_cast<std::size_t>(std::max(k - 1, 0)) * (m + 1), 0)};
  for (int c = 2; c <= k; ++c) {
    std::fill(current.begin(), current.end(), kInfinite);
    fillLayer(c, cost, previous, current, layers);
    sdcm.push_back(static_cast<double>(current[m]));
    std::swap(previous, current);
  }
  return backtrack(layers, std::move(sdcm));
}

}  // namespace

NaturalBreaks naturalBreaks(const ClassData& data, int k) {
  std::vector<double> quickReduced, quick;
  return solve(data, k, [&](int c, const RunCosts& cost, const std::vector<long double>& previous,
                           std::vector<long double>& current, Layers& layers) {
    const std::size_t m = layers.m;
    // previous[i] + cost(i, j) = (previous[i] - S2[i]) + S2[j] - spread(i, j): the first part once per
    // i. Each candidate is first valued in doubles; where another lies within the doubles' error of
    // the best, those are valued again in long double, so the choice is the long double one, the
    // earliest on ties.
    quickReduced.resize(m + 1);
    double reducedMax = 0;
    for (std::size_t i = static_cast<std::size_t>(c - 1); i <= m; ++i) {
      quickReduced[i] = static_cast<double>(previous[i] - cost.secondBefore(i));
      reducedMax = std::max(reducedMax, std::fabs(quickReduced[i]));
    }
    const double slack = 2 * (cost.spreadError() + 0x1p-50 * reducedMax);
    quick.resize(m + 1);
    // The last class of c classes ending at j starts at split(c, j), which never decreases with j
    // (the squared-deviation cost is Monge), so each middle j bounds the search on both halves; nor
    // does it start before the last of c - 1 classes ending at j does.
    struct Span {
      std::size_t lo, hi, optLo, optHi;
    };
    // The last layer needs the partition of all m values only.
    std::vector<Span> stack{{c == layers.k ? m : static_cast<std::size_t>(c), m, static_cast<std::size_t>(c - 1), m - 1}};
    while (!stack.empty()) {
      const Span s = stack.back();
      stack.pop_back();
      const std::size_t mid = s.lo + (s.hi - s.lo) / 2;
      const std::size_t from = c > 2 ? std::max<std::size_t>(s.optLo, layers.split(c - 1, mid)) : s.optLo;
      const std::size_t last = std::min(mid - 1, s.optHi);
      double* values = quick.data();
      double best = INFINITY, second = INFINITY;
      std::size_t at = from;
      for (std::size_t i = from; i <= last; ++i) {
        const double v = quickReduced[i] - cost.quickSpread(i, mid);
        values[i] = v;
        if (v < best) {
          second = best;
          best = v;
          at = i;
        } else if (v < second) {
          second = v;
        }
      }
      if (!(second - best > slack)) {
        const double within = best + slack;
        long double exact = kInfinite;
        for (std::size_t i = from; i <= last; ++i) {
          if (!(values[i] <= within)) continue;
          const long double v = previous[i] + cost(i, mid);
          if (v < exact) {
            exact = v;
            at = i;
          }
        }
      }
      current[mid] = previous[at] + cost(at, mid);
      layers.split(c, mid) = static_cast<uint32_t>(at);
      if (mid > s.lo) stack.push_back({s.lo, mid - 1, s.optLo, at});
      if (mid < s.hi) stack.push_back({mid + 1, s.hi, at, s.optHi});
    }
  });
}

}  // namespace tintora
