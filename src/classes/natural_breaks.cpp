#include "classes/natural_breaks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "classes/partition_runs.h"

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
    }
    quick_.resize(sums_.size());
    for (std::size_t i = 0; i < sums_.size(); ++i) {
      quick_[i] = {static_cast<double>(sums_[i].weight), static_cast<double>(sums_[i].first), 0};
      firstMax_ = std::max(firstMax_, std::fabs(quick_[i].first));
    }
    // Whole counts sum exactly in doubles; others may be off by a rounding of all the weight.
    bool whole = quick_.back().weight <= 0x1p53;
    for (std::size_t i = 0; whole && i < data.size(); ++i) whole = data.count(i) == std::floor(data.count(i));
    weightError_ = whole ? 0 : 0x1p-52 * quick_.back().weight;
  }
  // The same with a bound on its error against the long double spread, for this run: s is off by at
  // most two roundings of the largest |sum w d|, the weight by weightError_, and the division and
  // squaring add a few roundings of the result (each term with room to spare).
  double quickSpread(std::size_t from, std::size_t to, double& error) const {
    const Quick &a = quick_[from], &b = quick_[to];
    const double s = b.first - a.first, w = b.weight - a.weight;
    const double mean = s / w, spread = s * mean;
    error = 0x1p-49 * (std::fabs(mean) * firstMax_ + spread) + 4 * mean * mean * weightError_;
    return spread;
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
  // The quick value of previous + cost for a run starting at `from` is reduced(from) - quickSpread.
  void setReduced(std::size_t from, double value) { quick_[from].reduced = value; }
  double reduced(std::size_t from) const { return quick_[from].reduced; }

 private:
  struct Sums {
    long double weight = 0, first = 0, second = 0;
  };
  std::vector<Sums> sums_;  // sums_[i]: over values [0, i)
  // The sums rounded to double for the quick search, with the layer's reduced value of each start
  // beside them (one cache line for all a start needs).
  struct Quick {
    double weight, first, reduced;
  };
  std::vector<Quick> quick_;
  double firstMax_ = 0, weightError_ = 0;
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
  RunCosts cost(data);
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
  std::vector<std::size_t> columns, at;
  return solve(data, k, [&](int c, RunCosts& cost, const std::vector<long double>& previous,
                           std::vector<long double>& current, Layers& layers) {
    const std::size_t m = layers.m;
    // previous[i] + cost(i, j) = (previous[i] - S2[i]) + S2[j] - spread(i, j): the first part once per
    // i, S2[j] the same for every candidate of j. Two candidates are compared in doubles; where they
    // lie within their error bounds of each other, in long double, so the choice is the long double
    // one, the earliest on ties.
    double reducedMax = 0;
    for (std::size_t i = static_cast<std::size_t>(c - 1); i <= m; ++i) {
      const double reduced = static_cast<double>(previous[i] - cost.secondBefore(i));
      cost.setReduced(i, reduced);
      reducedMax = std::max(reducedMax, std::fabs(reduced));
    }
    // The reduced values' own roundings, and those of the long double sums they come from.
    const double reducedSlack = 0x1p-49 * reducedMax;
    // previous[i] + cost(i, j) in doubles with its error bound; compared in long double where two
    // lie within their errors of each other.
    struct Entry {
      double value, error;
      std::size_t i, j;
    };
    const auto entry = [&](std::size_t j, std::size_t i) {
      if (i >= j) return Entry{INFINITY, 0, i, j};  // no class of no values
      double error = 0;
      const double value = cost.reduced(i) - cost.quickSpread(i, j, error);
      return Entry{value, error, i, j};
    };
    const auto better = [&](const Entry& a, const Entry& b) {
      if (b.i >= b.j) return false;
      const double within = reducedSlack + a.error + b.error;
      if (b.value < a.value - within) return true;
      if (!(b.value <= a.value + within)) return false;
      return previous[b.i] + cost(b.i, b.j) < previous[a.i] + cost(a.i, a.j);
    };
    // The last class of c classes ending at j starts at split(c, j), which never decreases with j
    // (the squared-deviation cost is Monge, so the matrix of previous[i] + cost(i, j) is totally
    // monotone): SMAWK finds the earliest best start of every j in O(m). The last layer needs the
    // partition of all m values only.
    const std::size_t first = c == layers.k ? m : static_cast<std::size_t>(c);
    columns.resize(m - static_cast<std::size_t>(c - 1));
    std::iota(columns.begin(), columns.end(), static_cast<std::size_t>(c - 1));
    at.assign(m + 1, 0);
    rowMinima(first, 1, m + 1 - first, columns, entry, better, at);
    for (std::size_t j = first; j <= m; ++j) {
      current[j] = previous[at[j]] + cost(at[j], j);
      layers.split(c, j) = static_cast<uint32_t>(at[j]);
    }
  });
}

}  // namespace tintora
