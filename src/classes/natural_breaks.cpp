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
  std::vector<Sums> sums_;              // sums_[i]: over values [0, i)
  std::vector<double> weight_, first_;  // the same rounded to double, for the quick search
  double deviation_ = 0, firstMax_ = 0;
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
  std::vector<double> quickReduced, quick;  // scratch, kept to spare allocations

  void fillLayer(int c, bool partial);
};

// Layer c from layer c - 1 (`layer`) into `next`.
void NaturalBreaksTable::State::fillLayer(int c, bool partial) {
  std::fill(next.begin(), next.end(), kInfinite);
  // previous[i] + cost(i, j) = (previous[i] - S2[i]) + S2[j] - spread(i, j): the first part once per
  // i. Each candidate is first valued in doubles; where another lies within the doubles' error of
  // the best, those are valued again in long double, so the choice is the long double one, the
  // earliest on ties.
  quickReduced.resize(m + 1);
  double reducedMax = 0;
  for (std::size_t i = static_cast<std::size_t>(c - 1); i <= m; ++i) {
    quickReduced[i] = static_cast<double>(layer[i] - cost.secondBefore(i));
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
  std::vector<Span> stack{{partial ? m : static_cast<std::size_t>(c), m, static_cast<std::size_t>(c - 1), m - 1}};
  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    const std::size_t mid = s.lo + (s.hi - s.lo) / 2;
    const std::size_t from = c > 2 ? std::max<std::size_t>(s.optLo, split(c - 1, mid)) : s.optLo;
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
        const long double v = layer[i] + cost(i, mid);
        if (v < exact) {
          exact = v;
          at = i;
        }
      }
    }
    next[mid] = layer[at] + cost(at, mid);
    split(c, mid) = static_cast<uint32_t>(at);
    if (mid > s.lo) stack.push_back({s.lo, mid - 1, s.optLo, at});
    if (mid < s.hi) stack.push_back({mid + 1, s.hi, at, s.optHi});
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
