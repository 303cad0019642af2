/*
 * Turns values held in cells or in a plain list into what the editor takes. Ready pairs of value
 * and count are only converted, while a list or a grid is first reduced to ascending groups with
 * their counts and the largest count. List values are the same when they round to the same
 * integer, grid values when their seven-digit texts match. Conversion and grouping finish before
 * the editor is called, so an exception there never leaves it half filled.
 */
#include "host/value_grouping.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "editor/editor_model.h"
#include "lut/sort.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
// The value lists grow in blocks rather than one entry at a time.
constexpr std::size_t kGrowBlock = 1000;

template <class T>
void reserveBlock(std::vector<T>& list) {
  if (list.size() == list.capacity()) list.reserve(list.size() + kGrowBlock);
}

// Grid values are both entered and looked up by this text, so the two uses must share its format.
std::string keyOf(float value) {
  return numberToText(value, '.', 7);
}

// The rows of a table of cells as typed columns, every cell converted before anything changes.
OrderedValues orderedValuesOf(const CellTable& pairs, char separator) {
  OrderedValues out;
  // An unsized table gives empty columns without its bounds being asked for.
  if (!pairs.isSized()) return out;
  for (int i = pairs.rowLower(); i <= pairs.rowUpper(); ++i) {
    out.values.push_back(pairs.at(i, 1).toNumber(separator));
    out.counts.push_back(pairs.at(i, 2).toNumber(separator));
  }
  return out;
}
}  // namespace

void InitFromOrderedArray(LutEditor& editor, const CellTable& pairs, int32_t ignored) {
  editor.InitFromOrderedArray(orderedValuesOf(pairs, decimalSeparator()), ignored);
}

void InitFromStraightArray(LutEditor& editor, std::vector<double>& values, int32_t noDataValue) {
  editor.InitFromValueGroups(groupStraightValues(values, noDataValue, DataRange::kNoCount));
}

void InitFromStdArray(LutEditor& editor, const CellTable& grid, int32_t noDataValue) {
  editor.InitFromValueGroups(groupGridValues(grid, noDataValue, decimalSeparator()));
}

ValueGroups groupStraightValues(std::vector<double>& values, int32_t noDataValue, float noCount) {
  // The last index is inclusive, so an empty list is skipped rather than sorted up to -1.
  if (!values.empty()) SortRange(values, 0, static_cast<int32_t>(values.size()) - 1);
  ValueGroups out;
  out.maxCount = noCount;
  int32_t current = 0;
  for (double v : values) {
    const int32_t rounded = toLong(v);
    if (rounded == noDataValue) continue;
    // The emptiness test matters because current starts at 0: a first value of 0 would otherwise
    // pass for a repeat. Sorted values 0.4, 1.2 and 1.4 round to 0, 1 and 1, giving 0 once and 1
    // twice.
    if (!out.groups.empty() && rounded == current) {
      out.groups.back().count += 1;
      continue;
    }
    reserveBlock(out.groups);
    current = rounded;
    out.groups.push_back({static_cast<float>(rounded), 1});
  }
  out.groups.shrink_to_fit();
  for (const ValueCount& g : out.groups) out.maxCount = std::max(out.maxCount, g.count);
  return out;
}

ValueGroups groupGridValues(const CellTable& grid, int32_t noDataValue, char decimalSeparator) {
  ValueGroups out;
  out.maxCount = 1;
  std::vector<ValueCount> distinct;
  std::unordered_map<std::string, std::size_t> byKey;
  if (grid.isSized()) {
    for (int c = grid.columnLower(); c <= grid.columnUpper(); ++c) {
      for (int r = grid.rowLower(); r <= grid.rowUpper(); ++r) {
        float v;
        try {
          v = toSingle(grid.at(r, c).toNumber(decimalSeparator));
        } catch (const RuntimeError&) {
          continue;
        }
        // The index offered is the one the value gets if it is new; a known key keeps its old
        // index.
        const auto [found, added] = byKey.try_emplace(keyOf(v), distinct.size());
        if (added) {
          reserveBlock(distinct);
          distinct.push_back({v, 1});
        } else {
          out.maxCount = std::max(out.maxCount, distinct[found->second].count += 1);
        }
      }
    }
  }
  std::vector<double> sorted;
  sorted.reserve(distinct.size());
  for (const ValueCount& d : distinct) sorted.push_back(d.value);
  if (!sorted.empty()) SortRange(sorted, 0, static_cast<int32_t>(sorted.size()) - 1);
  std::vector<float> values(sorted.begin(), sorted.end());
  const std::size_t k = values.size();
  const float noData = static_cast<float>(noDataValue);
  // Being sorted, the list needs only its ends checked. With no-data -9999, the values -9999, 3, 7
  // become 3, 3, 7, and both 3s then look up the count of 3.
  if (k >= 2 && values.front() == noData) values.front() = values[1];
  if (k >= 2 && values.back() == noData) values.back() = values[k - 2];
  if (k == 1 && values.front() == noData) values.clear();
  out.groups.reserve(values.size());
  for (float v : values) out.groups.push_back({v, distinct[byKey.at(keyOf(v))].count});
  return out;
}

}  // namespace tintora
