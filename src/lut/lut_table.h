#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tintora {

// Method codes: how the blend fraction is shaped between a stop and the next.
enum MethodCode : uint8_t { kLin = 0, kLog = 1, kExp = 2, kLogPlus = 3, kExpPlus = 4, kNone = 5 };
inline constexpr const char* kMethodNames[] = {"Lin", "Log", "Exp", "Log+", "Exp+", "None"};

// One entry of a LUT table. The items are kept as the numbers that were stored (a file may hold any
// width); evaluation converts them and treats a value that does not convert as a failure. An entry
// that a short file left unread is not `filled`.
struct LutEntry {
  double value = 0;   // item 1: the stop's value (32-bit float when the editor built it)
  double method = 0;  // item 2: the method code of the interval that starts here
  double color = 0;   // item 3: COLORREF 0x00BBGGRR
  double upper = 0;   // item 4: the stop's upper limit; evaluation does not read it
  bool filled = true;

  static LutEntry stop(float value, uint8_t method, int32_t color, float upper) {
    return LutEntry{value, static_cast<double>(method), static_cast<double>(color), upper, true};
  }
  bool operator==(const LutEntry&) const = default;
};

// The value as the 32-bit float that evaluation takes it, where it fits one; outside the float range
// (and a NaN) it stays as it is, so evaluation still finds it does not convert.
inline double floatRounded(double value) {
  return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : value;
}

// The items as evaluation reads them: the value as a 32-bit float, the method code as a 16-bit
// integer and the colour as a 32-bit integer, both rounded halves to even. No value when the entry
// is not filled or the item does not fit.
std::optional<float> stopValue(const LutEntry& entry);
std::optional<int> stopMethod(const LutEntry& entry);
std::optional<int32_t> stopColor(const LutEntry& entry);

// Entries in ascending order of value; entry k of the table (numbered from 1) is element k - 1.
using LutTable = std::vector<LutEntry>;

// The spans numbered 0 to m: span(k) = value(k + 1) - value(k) as a 32-bit float for k = 1..m-1,
// with a zero span replaced by 1 so no interval divides by zero; span(0) and span(m) stay 0.
// An entry whose value does not convert gives a span of 0 (never used: evaluation fails first).
std::vector<float> computeStopSpans(const LutTable& table);

}  // namespace tintora
