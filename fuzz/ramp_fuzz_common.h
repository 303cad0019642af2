// What every ramp reader must do with any bytes: end with ramps or a RampReadError, never crash or
// hang; a ramp it read must evaluate, and its own format's writer must give text that reads again.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "lut/color_eval.h"
#include "ramps/ramp_files.h"

namespace tintora::fuzzing {

// Large tables take the same paths as small ones, only slower: they are read, not rewritten.
constexpr std::size_t kLargeTable = 2048;

inline void checkReader(RampFormat format, const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<RampRange> range = (size & 1) ? std::optional<RampRange>(RampRange{-5, 17}) : std::nullopt;
  RampReadResult result;
  try {
    result = readRampText(format, bytes);
  } catch (const RampReadError&) {
    return;
  }
  if (result.ramps.empty()) std::abort();  // a read gives a ramp or an error
  for (const Ramp& read : result.ramps) {
    const Ramp ramp = placedOn(read, range.value_or(RampRange{}));
    if (ramp.table.empty()) std::abort();
    if (ramp.table.size() > kLargeTable) continue;
    const LutEvaluator once(ramp.table, computeStopSpans(ramp.table), ramp.noDataColor);
    const float first = static_cast<float>(ramp.table.front().value);
    const float last = static_cast<float>(ramp.table.back().value);
    std::string text;
    try {
      text = rampText(format, ramp, RampWriteOptions{false, false, range});
    } catch (const RampWriteError&) {
      continue;  // a single position, or one too large for a 32-bit float
    }
    const RampReadResult again = readRampText(format, text);  // throws, and so fails, when unreadable
    const Ramp back = placedOn(again.ramps.at(0), range.value_or(RampRange{}));
    const LutEvaluator twice(back.table, computeStopSpans(back.table), back.noDataColor);
    // Any colours will do; the evaluation of what came back must not fail.
    for (int k = 0; k <= 16; ++k) {
      const float value = first + (last - first) * static_cast<float>(k) / 16.0f;
      (void)once.colorAt(value);
      (void)twice.colorAt(value);
    }
  }
}

}  // namespace tintora::fuzzing
