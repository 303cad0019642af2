#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapp/map_layer.h"
#include "util/legend_numbers.h"

namespace tintora {

// The legend of the colours received: classes when there are few distinct colours, otherwise a
// continuous bar over the value range.
struct MapLegend {
  struct Entry {
    int32_t colour = 0;  // red * 65536 + green * 256 + blue
    double low = 0;      // the smallest and largest value drawn in this colour (a class), or the
    double high = 0;     // one value of a step of the bar
    int count = 0;       // objects
  };
  bool classes = false;
  std::vector<Entry> entries;  // classes by ascending low value; bar steps by ascending value
  // Classes only: the bound between entry i and i + 1 (entries.size() - 1 of them), the roundest
  // number above the values of the one and up to the first of the next, since the host sees the
  // colours and not the LUT's stops; and the decimals that all bounds need.
  std::vector<double> bounds;
  int decimals = 0;
  bool empty() const { return entries.empty(); }
};

inline constexpr int kMaxLegendClasses = 9;

// From the objects that have a value and a colour (colours as readColours gives them).
MapLegend buildLegend(const MapLayer& layer, const std::vector<int32_t>& colours);

// The class labels of a class legend: "< 0.06", "0.06 – 0.12", ..., "≥ 0.24" (the ends open, one number
// of decimals for all); a single class gives its values' range.
std::vector<std::string> classLabels(const MapLegend& legend, const NumberStyle& style = {});

// The legend's rows for its table: a class per row (bounds as the labels give them), or for a bar
// one row per run of values drawn in one colour; then the objects without value when there are any.
std::vector<LegendRow> legendRows(const MapLegend& legend, int withoutValue);

}  // namespace tintora
