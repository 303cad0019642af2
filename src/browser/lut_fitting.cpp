#include "browser/lut_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lut/color_eval.h"
#include "lut/stop_search.h"
#include "ramps/ramp_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// Stops are numbered from 1 here, as the fitting rules count them.
double& v(LutTable& t, std::size_t k) {
  return t[k - 1].value;
}
double v(const LutTable& t, std::size_t k) {
  return t[k - 1].value;
}

void clipColorToData(LutTable& t, double dmin, double dmax) {
  // Lower end: move the first stop down to the data, or drop the stops wholly below it.
  std::size_t u = t.size();
  if (!(dmin > v(t, 1))) {
    v(t, 1) = dmin;
  } else {
    for (std::size_t k = 1; k <= u - 1; ++k) {
      if (v(t, k) > dmin) {
        // Keep stop k - 1, the last one not above the data minimum, as the new first stop.
        t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(k - 2));
        break;
      }
    }
  }
  // Upper end, on what is left.
  u = t.size();
  if (!(dmax < v(t, u))) {
    v(t, u) = dmax;
    return;
  }
  for (std::size_t k = 1; k <= u - 1; ++k) {
    if (v(t, k) > dmax) {
      // The bar ends one interval above the first stop beyond the data, in that stop's colour.
      LutEntry end = t[k - 1];
      end.value = end.upper;
      t.resize(k + 1);
      t[k] = end;
      return;
    }
  }
}

// The stops as the 32-bit floats evaluation takes them. A LUT read back from its file holds the
// doubles of its shortest digits (.67) where the table it was saved from held floats (0.67f): both
// must fit the same.
void asEvaluated(LutTable& t) {
  for (LutEntry& e : t) {
    e.value = floatRounded(e.value);
    e.upper = floatRounded(e.upper);
  }
}

void warpToData(LutTable& t, float dmin, float dmax) {
  const std::size_t u = t.size();
  const float range = static_cast<float>(v(t, u) - v(t, 1));
  const float data = dmax - dmin;
  const double first = v(t, 1);
  for (std::size_t k = 1; k <= u; ++k) {
    // A LUT whose ends share a value has no length to map: its stops collapse onto the data minimum.
    const double fraction = range != 0.0f ? (v(t, k) - first) / range : 0.0;
    v(t, k) = static_cast<float>(dmin + fraction * data);
  }
  v(t, 1) = dmin;
  v(t, u) = dmax;
  for (std::size_t k = 1; k < u; ++k) t[k - 1].upper = v(t, k + 1);
  t[u - 1].upper = dmax;
}

// The LUT's colour at x from the pair of stops a, a + 1 of the row table; `color` is left as it is
// for a method code outside the six.
void colorAtBound(const LutTable& t, std::size_t a, float x, double& color) {
  const auto lower = stopColor(t[a - 1]), upper = stopColor(t[a]);
  if (!lower || !upper) throw RuntimeError(err::Overflow);
  const auto method = stopMethod(t[a - 1]);
  if (!method) return;  // a code beyond 16 bits is none of the six
  const float width = static_cast<float>(v(t, a + 1) - v(t, a));
  // Two stops at one value: the bound takes the later stop's colour, as evaluation does there.
  const float r = std::fabs(fractionAcross(x - v(t, a), width));
  if (const auto shown = IntervalColor(*method, *lower, *upper, r)) color = *shown;
}

}  // namespace

LutTable placeOnData(const Ramp& ramp, float dataMin, float dataMax) {
  const RampRange data = dataMax > dataMin ? RampRange{dataMin, dataMax} : RampRange{};
  return placedOn(ramp, data).table;
}

FitOutcome reshapeToData(LutTable& table, int option, float dataMin, float dataMax) {
  if (table.empty()) {
    return option == kClipColorToData ? FitOutcome::DataAboveLut : FitOutcome::Reshaped;
  }
  if (option == kClipColorToData) {
    // The refusals, made on the stops as the reshaping sees them, leave the table as it was.
    const bool anyAbove =
        std::any_of(table.begin(), table.end(), [&](const LutEntry& e) { return floatRounded(e.value) > dataMin; });
    if (!anyAbove) return FitOutcome::DataAboveLut;
    if (dataMax < floatRounded(v(table, 1))) return FitOutcome::DataBelowLut;
    asEvaluated(table);
    clipColorToData(table, dataMin, dataMax);
  } else {
    asEvaluated(table);
    if (option == kWarpToData) warpToData(table, dataMin, dataMax);
  }
  return FitOutcome::Reshaped;
}

LutTable buildHandOverTable(const LutTable& table, int option, float dataMin, float dataMax, int32_t noDataColor) {
  LutTable t = table;
  asEvaluated(t);
  const std::size_t u = t.size();
  if (u < 2) throw RuntimeError(err::SubscriptOutOfRange);
  for (const LutEntry& e : t) {
    if (!e.filled) throw RuntimeError(err::TypeMismatch);
  }
  if (option == kWarpToData) return t;

  // Stop i: the last stop below the data minimum, or stop 1.
  std::size_t i = u - 1;
  for (std::size_t k = 1; k <= u - 1; ++k) {
    if (!(dataMin > v(t, k))) {
      i = k - 1;
      break;
    }
  }
  if (i == 0) i = 1;
  // Stop j: the first stop at or above the data maximum, or the last stop.
  std::size_t j = u;
  for (std::size_t k = i + 1; k <= u - 1; ++k) {
    if (!(dataMax > v(t, k))) {
      j = k;
      break;
    }
  }

  LutTable h(t.begin() + static_cast<std::ptrdiff_t>(i - 1), t.begin() + static_cast<std::ptrdiff_t>(j));
  if (dataMin < h.front().value) {
    LutEntry before = h.front();
    before.upper = h.front().value;
    before.method = kNone;
    h.insert(h.begin(), before);
  }
  h.front().value = dataMin;

  const bool endsAbove = dataMax > v(t, u);
  if (endsAbove) {
    // A short "Exp+" transition from the last stop's colour, at most one unit wide.
    const LutEntry last = h.back();
    const float width = std::min(static_cast<float>(0.001 * (dataMax - last.value)), 1.0f);
    LutEntry transition = last;
    transition.value = last.value + width;
    h.back().method = kExpPlus;
    h.push_back(transition);
    h.push_back(last);
  }
  const std::size_t w = h.size();
  if (w < 2) throw RuntimeError(err::SubscriptOutOfRange);
  h[w - 2].upper = dataMax;
  h[w - 1].value = dataMax;
  h[w - 1].upper = dataMax;

  colorAtBound(t, i, dataMin, h.front().color);
  colorAtBound(t, j - 1, dataMax, h.back().color);

  if (option == kClipDataToColors) {
    if (dataMin < v(t, 1)) {
      h.front().color = noDataColor;
      h.front().method = kNone;
    }
    if (endsAbove) {
      h[w - 2].color = noDataColor;
      h[w - 2].method = kNone;
      h[w - 1].color = noDataColor;
    }
  }
  return h;
}

}  // namespace tintora
