#include "hostapp/map_legend.h"

#include <algorithm>
#include <map>

#include "hostapp/map_exchange.h"

namespace tintora {

MapLegend buildLegend(const MapLayer& layer, const std::vector<int32_t>& colours) {
  std::map<double, MapLegend::Entry> byValue;
  std::map<int32_t, MapLegend::Entry> byColour;
  for (std::size_t i = 0; i < layer.objects.size() && i < colours.size(); ++i) {
    const MapObject& object = layer.objects[i];
    if (!object.hasValue() || colours[i] == kNoColour) continue;
    auto& step = byValue[object.value];
    step = {colours[i], object.value, object.value, step.count + 1};
    auto [entry, added] = byColour.try_emplace(colours[i], MapLegend::Entry{colours[i], object.value, object.value, 0});
    entry->second.low = std::min(entry->second.low, object.value);
    entry->second.high = std::max(entry->second.high, object.value);
    ++entry->second.count;
  }
  MapLegend legend;
  legend.classes = byColour.size() <= std::size_t(kMaxLegendClasses);
  if (legend.classes) {
    for (const auto& [colour, entry] : byColour) legend.entries.push_back(entry);
    std::sort(legend.entries.begin(), legend.entries.end(),
              [](const auto& a, const auto& b) { return a.low < b.low || (a.low == b.low && a.high < b.high); });
  } else {
    for (const auto& [value, entry] : byValue) legend.entries.push_back(entry);
  }
  return legend;
}

}  // namespace tintora
