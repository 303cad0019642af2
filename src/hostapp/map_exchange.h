#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostapp/map_layer.h"

namespace tintora {

// The host's side of the exchange files. The key written for an object is its number in the layer
// (1 for the first feature): a whole number, unique, and readable back whatever the layer's own keys
// look like (texts, zero-padded codes), as a GIS exports its row numbers.
struct ExchangeFiles {
  std::string values;   // col.tmp: distinct values ascending, "value,count", point decimal, CR LF
  std::string objects;  // lut.tmp: "value,key" per object with a value, in layer order, CR LF
  int valueCount = 0;   // lines of col.tmp
  int objectCount = 0;  // lines of lut.tmp
};

// The exchange holds at most this many lines (the editor's counters are 16-bit).
inline constexpr int kMaxExchangeLines = 32767;

// Throws LayerError when more objects have a value than the exchange can hold, or when a value lies
// beyond the 32-bit float range that Tintora's values have (it would refuse it with "Overflow"),
// naming the first such object's key.
ExchangeFiles writeExchange(const MapLayer& layer);

// The text written for a value: the shortest point-decimal form that reads back as the same number.
std::string exchangeNumber(double value);

inline constexpr int32_t kNoColour = -1;

struct ColourReading {
  // One colour per object of the layer, red * 65536 + green * 256 + blue; kNoColour where none came.
  std::vector<int32_t> colours;
  std::string error;  // empty when the whole file was good; else names the line and what is wrong
  int errorLine = 0;  // 1 for the first line
  bool ok() const { return error.empty(); }
};

// Reads the rewritten lut.tmp: one "key,colour" line per object written, in the "Fixed" form of
// either decimal separator ("17.00,16711680.00" or "17,00,16711680,00"). A line that does not parse,
// a key that was not written, a colour out of range or a missing line is an error; then no colour is
// taken from the file.
ColourReading readColours(std::string_view bytes, const MapLayer& layer);

// What the log and the status line say of the objects, counted alike in both: "7 objects, 1 without
// shape, 1 without value, 1 with a value that is not a number" (a part whose count is 0 left out),
// and once colours came, "5 of 7 objects coloured, ..." (`colours` as readColours gives them; null
// before any came).
std::string countsText(const MapLayer& layer, const std::vector<int32_t>* colours);

}  // namespace tintora
