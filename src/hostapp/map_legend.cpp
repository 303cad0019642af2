/*
 * Sorts a layer's objects into coloured values and a count without value, from which colourLegend
 * builds the legend.
 */
#include "hostapp/map_legend.h"

#include "hostapp/map_exchange.h"

namespace tintora {

Legend mapLegend(const MapLayer& layer, const std::vector<int32_t>& colours, const LegendOptions& options) {
  std::vector<ColouredValue> coloured;
  long long withoutValue = 0;
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    const MapObject& object = layer.objects[i];
    // A valued object whose colour is kNoColour, or past the end of a shorter list, enters neither
    // tally.
    if (!object.hasValue())
      ++withoutValue;
    else if (i < colours.size() && colours[i] != kNoColour)
      coloured.push_back({object.value, colours[i]});
  }
  return colourLegend(coloured, withoutValue, options);
}

}  // namespace tintora
