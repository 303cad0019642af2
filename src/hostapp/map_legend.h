#pragma once

#include <cstdint>
#include <vector>

#include "hostapp/map_layer.h"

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
  bool empty() const { return entries.empty(); }
};

inline constexpr int kMaxLegendClasses = 9;

// From the objects that have a value and a colour (colours as readColours gives them).
MapLegend buildLegend(const MapLayer& layer, const std::vector<int32_t>& colours);

}  // namespace tintora
