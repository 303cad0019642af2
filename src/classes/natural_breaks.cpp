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

}  // namespace

struct NaturalBreaksTable::State {
  explicit State(const ClassData& data) : m(data.size()), cost(data) {}
  std::size_t m;
  RunCosts cost;
  // splits[(c - 2) * (m + 1) + j]: where the last of c classes over values [0, j) starts.
  std::vector<uint32_t> splits;
  uint32_t& split(int c, std::size_t j) { return splits[static_cast<std::size_t>(c - 2) * (m + 1) + j]; }
  // The least SDCM of values [0, j) in `full` classes, for every j; the layer above it may be worked
  // out for j = m alone, which is all its own count needs.
  std::vector<long double> layer, next;
  int full = 1;
  std::vector<double> sdcm;
  std::vector<std::size_t> columns, at;  // scratch, kept to spare allocations

  void fillLayer(int c, bool partial);
};

// Layer c from layer c - 1 (`layer`) into `next`; `partial` works out j = m alone.
void NaturalBreaksTable::State::fillLayer(int c, bool partial) {
  std::fill(next.begin(), next.end(), kInfinite);
  // layer[i] + cost(i, j) = (layer[i] - S2[i]) + S2[j] - spread(i, j): the first part once per i,
  // S2[j] the same for every candidate of j. Two candidates are compared in doubles; where they lie
  // within their error bounds of each other, in long double, so the choice is the long double one,
  // the earliest on ties.
  double reducedMax = 0;
  for (std::size_t i = static_cast<std::size_t>(c - 1); i <= m; ++i) {
    const double reduced = static_cast<double>(layer[i] - cost.secondBefore(i));
    cost.setReduced(i, reduced);
    reducedMax = std::max(reducedMax, std::fabs(reduced));
  }
  // The reduced values' own roundings, and those of the long double sums they come from.
  const double reducedSlack = 0x1p-49 * reducedMax;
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
    return layer[b.i] + cost(b.i, b.j) < layer[a.i] + cost(a.i, a.j);
  };
  // The last class of c classes ending at j starts at split(c, j), which never decreases with j
  // (the squared-deviation cost is Monge, so the matrix of layer[i] + cost(i, j) is totally
  // monotone): SMAWK finds the earliest best start of every j in O(m).
  const std::size_t first = partial ? m : static_cast<std::size_t>(c);
  columns.resize(m - static_cast<std::size_t>(c - 1));
  std::iota(columns.begin(), columns.end(), static_cast<std::size_t>(c - 1));
  at.assign(m + 1, 0);
  rowMinima(first, 1, m + 1 - first, columns, entry, better, at);
  for (std::size_t j = first; j <= m; ++j) {
    next[j] = layer[at[j]] + cost(at[j], j);
    split(c, j) = static_cast<uint32_t>(at[j]);
  }
}

NaturalBreaksTable::NaturalBreaksTable(const ClassData& data) : state_(std::make_unique<State>(data)) {
  State& s = *state_;
  if (s.m == 0) return;
  s.layer.assign(s.m + 1, kInfinite);
  s.next.assign(s.m + 1, kInfinite);
  for (std::size_t j = 1; j <= s.m; ++j) s.layer[j] = s.cost(0, j);
  s.sdcm.push_back(static_cast<double>(s.layer[s.m]));
}

NaturalBreaksTable::~NaturalBreaksTable() = default;
NaturalBreaksTable::NaturalBreaksTable(NaturalBreaksTable&&) noexcept = default;
NaturalBreaksTable& NaturalBreaksTable::operator=(NaturalBreaksTable&&) noexcept = default;

std::size_t NaturalBreaksTable::values() const {
  return state_ ? state_->m : 0;
}

int NaturalBreaksTable::classes() const {
  return state_ ? static_cast<int>(state_->sdcm.size()) : 0;
}

const std::vector<double>& NaturalBreaksTable::sdcm() const {
  static const std::vector<double> none;
  return state_ ? state_->sdcm : none;
}

void NaturalBreaksTable::extendTo(int k) {
  if (!state_ || state_->m == 0) return;
  State& s = *state_;
  k = std::clamp(k, 1, static_cast<int>(s.m));
  if (k <= classes()) return;
  s.splits.resize(static_cast<std::size_t>(k - 1) * (s.m + 1), 0);
  // A top layer worked out for j = m alone is worked out again in full under the new ones.
  for (int c = s.full + 1; c <= k; ++c) {
    const bool top = c == k;
    s.fillLayer(c, top);
    const double least = static_cast<double>(s.next[s.m]);
    if (static_cast<std::size_t>(c) <= s.sdcm.size())
      s.sdcm[static_cast<std::size_t>(c - 1)] = least;
    else
      s.sdcm.push_back(least);
    if (!top) {
      std::swap(s.layer, s.next);
      s.full = c;
    }
  }
}

NaturalBreaks NaturalBreaksTable::breaks(int k) const {
  NaturalBreaks result;
  if (classes() == 0) return result;
  State& s = *state_;
  k = std::clamp(k, 1, classes());
  result.sdcm.assign(s.sdcm.begin(), s.sdcm.begin() + k);
  result.ends.assign(static_cast<std::size_t>(k), s.m);
  std::size_t j = s.m;
  for (int c = k; c >= 2; --c) {
    j = s.split(c, j);
    result.ends[static_cast<std::size_t>(c - 2)] = j;
  }
  return result;
}

NaturalBreaks naturalBreaks(const ClassData& data, int k) {
  NaturalBreaksTable table(data);
  table.extendTo(k);
  return table.breaks(k);
}

}  // namespace tintora
