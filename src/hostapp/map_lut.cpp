/*
 * Colours a map from a saved LUT: readMapLut loads the table and no-data colour, and
 * coloursFromLut evaluates them for objects with a value.
 */
#include "hostapp/map_lut.h"

#include "hostapp/map_exchange.h"
#include "lut/channels.h"
#include "lut/color_eval.h"
#include "ramps/ramp_files.h"
#include "util/numbers.h"

namespace tintora {

MapLut readMapLut(const std::string& path) {
  try {
    RampReadResult read = readRampFile(path, RampFormat::Lut);
    // Takes the first ramp only; moving its table out leaves the separate noDataColor readable.
    return {std::move(read.ramps.front().table), read.ramps.front().noDataColor};
  } catch (const std::exception& e) {
    throw LayerError(std::string("--lut ") + e.what());
  }
}

std::vector<int32_t> coloursFromLut(const MapLayer& layer, const MapLut& lut) {
  // The same refusals as a run: what the exchange could not carry, Tintora would never colour.
  writeExchange(layer);
  const LutEvaluator evaluator(lut.table, computeStopSpans(lut.table), lut.noDataColor);
  // Prefilled so that objects without a value keep kNoColour and indices still match
  // layer.objects.
  std::vector<int32_t> colours(layer.objects.size(), kNoColour);
  for (std::size_t i = 0; i < layer.objects.size(); ++i)
    if (layer.objects[i].hasValue())
      colours[i] = toHostColor(evaluator.colorAt(toSingle(layer.objects[i].value)));
  return colours;
}

}  // namespace tintora
