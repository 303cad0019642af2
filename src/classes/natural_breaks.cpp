#include "classes/natural_breaks.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tintora {

namespace {

// Running weighted sums about a central value: the squared deviations of any run of values are then
// two subtractions, and an offset of the data (1e9) costs no digits.
class RunCosts {
 public:
  explicit RunCosts(const ClassData& data) : weight_(data.size() + 1), first_(data.size() + 1), second_(data.size() + 1) {
    const double origin = data.quantile(0.5);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const long double w = data.count(i);
      const long double d = static_cast<long double>(data.value(i)) - origin;
      weight_[i + 1] = weight_[i] + w;
      first_[i + 1] = first_[i] + w * d;
      second_[i + 1] = second_[i] + w * d * d;
    }
  }
  // The squared deviations of values [from, to) about their weighted mean (from < to).
  long double operator()(std::size_t from, std::size_t to) const {
    const long double s = first_[to] - first_[from];
    const long double cost = second_[to] - second_[from] - s * s / (weight_[to] - weight_[from]);
    return cost > 0 ? cost : 0;  // a run of one value can come out a rounding below zero
  }

 private:
  std::vector<long double> weight_, first_, second_;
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
  return solve(data, k, [&](int c, const RunCosts& cost, const std::vector<long double>& previous,
                           std::vector<long double>& current, Layers& layers) {
    const std::size_t m = layers.m;
    const std::size_t firstEnd = static_cast<std::size_t>(c);
    // The last class of c classes ending at j starts at split(j), which never decreases with j
    // (the squared-deviation cost is Monge), so each middle j bounds the search on both halves.
    struct Span {
      std::size_t lo, hi, optLo, optHi;
    };
    std::vector<Span> stack{{firstEnd, m, static_cast<std::size_t>(c - 1), m - 1}};
    while (!stack.empty()) {
      const Span s = stack.back();
      stack.pop_back();
      if (s.lo > s.hi) continue;
      const std::size_t mid = s.lo + (s.hi - s.lo) / 2;
      long double best = kInfinite;
      std::size_t at = s.optLo;
      const std::size_t last = std::min(mid - 1, s.optHi);
      for (std::size_t i = s.optLo; i <= last; ++i) {
        const long double v = previous[i] + cost(i, mid);
        if (v < best) {
          best = v;
          at = i;
        }
      }
      current[mid] = best;
      layers.split(c, mid) = static_cast<uint32_t>(at);
      if (mid > s.lo) stack.push_back({s.lo, mid - 1, s.optLo, at});
      stack.push_back({mid + 1, s.hi, at, s.optHi});
    }
  });
}

NaturalBreaks naturalBreaksQuadratic(const ClassData& data, int k) {
  return solve(data, k, [&](int c, const RunCosts& cost, const std::vector<long double>& previous,
                           std::vector<long double>& current, Layers& layers) {
    for (std::size_t j = static_cast<std::size_t>(c); j <= layers.m; ++j) {
      long double best = kInfinite;
      std::size_t at = static_cast<std::size_t>(c - 1);
      for (std::size_t i = static_cast<std::size_t>(c - 1); i < j; ++i) {
        const long double v = previous[i] + cost(i, j);
        if (v < best) {
          best = v;
          at = i;
        }
      }
      current[j] = best;
      layers.split(c, j) = static_cast<uint32_t>(at);
    }
  });
}

}  // namespace tintora
