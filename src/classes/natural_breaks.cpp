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
      firstMax_ = std::max(firstMax_, std::fabs(static_cast<double>(sums_[i + 1].first)));
    }
    // Whole counts sum exactly in doubles; others may be off by a rounding of all the weight.
    bool whole = quickWeight(data.size()) <= 0x1p53;
    for (std::size_t i = 0; whole && i < data.size(); ++i) whole = data.count(i) == std::floor(data.count(i));
    weightError_ = whole ? 0 : 0x1p-52 * quickWeight(data.size());
  }
  // spread() in doubles from the quick sums at both ends of a run, with a bound on its error against
  // the long double one: s is off by at most two roundings of the largest |sum w d|, the weight by
  // weightError_, and the division and squaring add a few roundings of the result (each term with
  // room to spare).
  double quickSpread(double fromWeight, double fromFirst, double toWeight, double toFirst, double& error) const {
    const double s = toFirst - fromFirst, w = toWeight - fromWeight;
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
  // The sums over values [0, end) rounded to double, for the quick search.
  double quickWeight(std::size_t end) const { return static_cast<double>(sums_[end].weight); }
  double quickFirst(std::size_t end) const { return static_cast<double>(sums_[end].first); }

 private:
  struct Sums {
    long double weight = 0, first = 0, second = 0;
  };
  std::vector<Sums> sums_;  // sums_[i]: over values [0, i)
  double firstMax_ = 0, weightError_ = 0;
};

// What the search reads of a start i (the column) and of an end j (the row), copied level by level
// into arrays of their own, so every level of SMAWK reads its rows and columns in order rather than
// strided across the sums of all the values.
struct Column {
  double weight, first, reduced;
  uint32_t i;
};
struct Row {
  double weight, first;
  // The roundings of the reduced values and of the long double sums a candidate's value comes from
  // for this end: each is within a few roundings of S2[j] (sum w d^2 over [0, j)), which bounds every
  // reduced value of a start i before j (0 <= value(i) <= S2[i] <= S2[j]), here with room to spare.
  double slack;
};
// The quick value of one entry with its error bound.
struct Quick {
  double value, error;
};

}  // namespace

struct NaturalBreaksTable::State {
  explicit State(const ClassData& data) : m(data.size()), cost(data) {}
  std::size_t m;
  RunCosts cost;
  // The optimum of values [0, j) in c classes, worked out for the ends j >= known of each layer
  // alone: no more than the classes above it ask for (see ensure). Arrays of m + 1 left
  // uninitialised, so the ends never asked for cost no memory.
  struct Layer {
    std::size_t known;
    std::unique_ptr<long double[]> value;  // the least SDCM
    std::unique_ptr<double[]> reduced;     // value - S2[j] in doubles, for the quick search
    std::unique_ptr<uint32_t[]> split;     // where the last class starts (from two classes)
  };
  std::vector<Layer> layers;  // layers[c - 1] for c classes
  std::vector<double> sdcm;

  // Scratch kept between searches to spare allocations: every end's sums, the columns of one
  // search, its best starts, and per level of SMAWK the columns it keeps, their entries and places,
  // its odd rows and their best places.
  std::vector<Row> rows;
  std::unique_ptr<Column[]> columns;  // room for every start, left uninitialised
  std::vector<uint32_t> at;
  struct Level {
    std::vector<Column> kept;
    std::vector<Quick> keptEntry;
    std::vector<uint32_t> keptPlace, place;
    std::vector<Row> odd;
  };
  std::vector<Level> levels = std::vector<Level>(64);
  const long double* below = nullptr;  // the values of the layer a search builds on

  Layer& layer(int c) { return layers[static_cast<std::size_t>(c - 1)]; }
  void addLayer();
  void ensure(int c, std::size_t end);
  Quick entry(const Column& column, const Row& row, std::size_t j) const {
    if (column.i >= j) return {INFINITY, 0};  // no class of no values
    double error = 0;
    const double spread = cost.quickSpread(column.weight, column.first, row.weight, row.first, error);
    return {column.reduced - spread, error};
  }
  // Whether b (start bi) is strictly better than a (start ai < bi) for the end j: compared in
  // doubles; where they lie within their error bounds of each other, in long double, so the choice is
  // the long double one, the earliest on ties.
  bool better(const Quick& a, std::size_t ai, const Quick& b, std::size_t bi, const Row& row, std::size_t j) const {
    if (bi >= j) return false;
    const double within = row.slack + a.error + b.error;
    if (b.value < a.value - within) return true;
    if (!(b.value <= a.value + within)) return false;
    return below[bi] + cost(bi, j) < below[ai] + cost(ai, j);
  }
  void rowMinima(std::size_t depth, const Row* rowsIn, std::size_t count, std::size_t first, std::size_t stride,
                 const Column* cols, std::size_t columnCount, uint32_t* out);
};

// The leftmost minimum of every row by SMAWK (Aggarwal et al. 1987), O(rows + columns) entries: rows
// j = first, first + stride, ... (count of them, their sums in rowsIn), columns in ascending starts.
// out[t] gets the place in cols of row t's best start. The matrix is totally monotone: where a
// column is strictly better than one left of it in a row, it is in every row below.
void NaturalBreaksTable::State::rowMinima(std::size_t depth, const Row* rowsIn, std::size_t count, std::size_t first,
                                          std::size_t stride, const Column* cols, std::size_t columnCount,
                                          uint32_t* out) {
  if (count == 0 || columnCount == 0) return;
  Level& level = levels[depth];
  // Reduce to at most `count` columns, where there are more: a column beaten in the row of its place
  // is beaten below it. Each kept column keeps its entry in the row of its place.
  const Column* use = cols;
  std::size_t useCount = columnCount;
  const uint32_t* placeOf = nullptr;
  if (columnCount > count) {
    level.kept.resize(count);
    level.keptEntry.resize(count);
    level.keptPlace.resize(count);
    std::size_t size = 0;
    for (std::size_t p = 0; p < columnCount; ++p) {
      const Column& column = cols[p];
      // The column's entry in the row of the last place it took from another: its own place then.
      Quick taken{};
      bool took = false;
      while (size > 0) {
        const std::size_t t = size - 1, j = first + t * stride;
        const Quick e = entry(column, rowsIn[t], j);
        if (!better(level.keptEntry[t], level.kept[t].i, e, column.i, rowsIn[t], j)) break;
        taken = e;
        took = true;
        --size;
      }
      if (size < count) {
        level.kept[size] = column;
        level.keptEntry[size] = took ? taken : entry(column, rowsIn[size], first + size * stride);
        level.keptPlace[size] = static_cast<uint32_t>(p);
        ++size;
      }
    }
    use = level.kept.data();
    useCount = size;
    placeOf = level.keptPlace.data();
  }
  // The odd rows first; each even row's minimum then lies between its neighbours'.
  const std::size_t half = count / 2;
  level.odd.resize(half);
  level.place.resize(half);
  for (std::size_t t = 0; t < half; ++t) level.odd[t] = rowsIn[2 * t + 1];
  rowMinima(depth + 1, level.odd.data(), half, first + stride, 2 * stride, use, useCount, level.place.data());
  std::size_t p = 0;
  for (std::size_t t = 0; t < count; t += 2) {
    const std::size_t j = first + t * stride;
    const std::size_t stop = t + 1 < count ? level.place[t / 2] : useCount - 1;
    std::size_t best = p;
    Quick bestEntry = entry(use[p], rowsIn[t], j);
    while (p != stop) {
      ++p;
      const Quick e = entry(use[p], rowsIn[t], j);
      if (better(bestEntry, use[best].i, e, use[p].i, rowsIn[t], j)) {
        best = p;
        bestEntry = e;
      }
    }
    out[t] = static_cast<uint32_t>(placeOf ? placeOf[best] : best);
    if (t + 1 < count) out[t + 1] = static_cast<uint32_t>(placeOf ? placeOf[stop] : stop);
  }
}

void NaturalBreaksTable::State::addLayer() {
  Layer added{m + 1, std::make_unique_for_overwrite<long double[]>(m + 1),
              std::make_unique_for_overwrite<double[]>(m + 1), nullptr};
  if (!layers.empty()) added.split = std::make_unique_for_overwrite<uint32_t[]>(m + 1);
  layers.push_back(std::move(added));
}

// Works out layer c for the ends from `end` up. The last class of c classes ending at j starts at
// split(c, j), which never decreases with j, nor with c (the squared-deviation cost is Monge, so
// the matrix of value(c - 1, i) + cost(i, j) is totally monotone): the new ends' starts lie from
// split(c - 1, end) to the split of the lowest end known before, and layer c - 1 is needed from
// there alone. SMAWK finds the earliest best start of every new end in O(ends + starts). The answer
// for k classes asks for the end m of each layer, and so on down: with skewed data the top layers
// are needed for a few of the highest values only.
void NaturalBreaksTable::State::ensure(int c, std::size_t end) {
  Layer& here = layer(c);
  const std::size_t least = static_cast<std::size_t>(c);  // c classes need c values
  end = std::max(end, least);
  if (end >= here.known) return;
  if (here.known <= m) {
    // A layer asked again is taken an eighth of its ends further, so it is extended a bounded number
    // of times however many classes lie above it (its extensions search starts that do not overlap).
    // Two classes have no lower layer to bound their starts, so each extension would search from the
    // first value: they are worked out for every end at once.
    const std::size_t step = (m + 1 - here.known) / 8;
    end = c > 2 && end > least + step ? end - step : least;
  }
  const std::size_t top = here.known;
  if (c == 1) {
    for (std::size_t j = end; j < top; ++j) {
      here.value[j] = cost(0, j);
      here.reduced[j] = static_cast<double>(here.value[j] - cost.secondBefore(j));
    }
    here.known = end;
    return;
  }
  ensure(c - 1, end);
  const std::size_t from = c > 2 ? std::max<std::size_t>(layer(c - 1).split[end], static_cast<std::size_t>(c - 1))
                                 : static_cast<std::size_t>(c - 1);
  ensure(c - 1, from);
  const Layer& lower = layer(c - 1);
  // The last start that can be best (never before the first, should roundings make the long double
  // matrix less than monotone).
  const std::size_t to = std::max(top <= m ? here.split[top] : m - 1, from);
  for (std::size_t i = from; i <= to; ++i)
    columns[i - from] = {rows[i].weight, rows[i].first, lower.reduced[i], static_cast<uint32_t>(i)};
  const std::size_t count = top - end;
  at.resize(count);
  below = lower.value.get();
  rowMinima(0, rows.data() + end, count, end, 1, columns.get(), to + 1 - from, at.data());
  for (std::size_t j = end; j < top; ++j) {
    const std::size_t i = from + at[j - end];
    here.value[j] = lower.value[i] + cost(i, j);
    here.reduced[j] = static_cast<double>(here.value[j] - cost.secondBefore(j));
    here.split[j] = static_cast<uint32_t>(i);
  }
  here.known = end;
}

NaturalBreaksTable::NaturalBreaksTable(const ClassData& data) : state_(std::make_unique<State>(data)) {
  State& s = *state_;
  if (s.m == 0) return;
  s.rows.resize(s.m + 1);
  s.columns = std::make_unique_for_overwrite<Column[]>(s.m + 1);
  for (std::size_t i = 0; i <= s.m; ++i)
    s.rows[i] = {s.cost.quickWeight(i), s.cost.quickFirst(i), 0x1p-48 * static_cast<double>(s.cost.secondBefore(i))};
  s.addLayer();
  s.ensure(1, s.m);
  s.sdcm.push_back(static_cast<double>(s.layer(1).value[s.m]));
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
  for (int c = classes() + 1; c <= k; ++c) {
    s.addLayer();
    s.ensure(c, s.m);
    s.sdcm.push_back(static_cast<double>(s.layer(c).value[s.m]));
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
    j = s.layer(c).split[j];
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
