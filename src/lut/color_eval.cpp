#include "lut/color_eval.h"

#include <algorithm>
#include <cmath>

#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

int16_t ColorRed(int32_t color) { return static_cast<int16_t>(color & 255); }
int16_t ColorGreen(int32_t color) { return static_cast<int16_t>((color >> 8) & 255); }
int16_t ColorBlue(int32_t color) { return static_cast<int16_t>((color & 0xFF0000) / 65536); }

int32_t composeColor(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

int32_t toHostColor(int32_t color) {
  return ColorRed(color) * 65536 + ColorGreen(color) * 256 + ColorBlue(color);
}

float ShapeFraction(uint8_t code, float t) {
  switch (code) {
    case kLin: return t;
    case kLog: return t * t;  // formed in 32-bit floats
    case kExp: return static_cast<float>(std::sqrt(static_cast<double>(t)));
    case kLogPlus: return static_cast<float>(std::pow(static_cast<double>(t), 4.0));
    case kExpPlus: return static_cast<float>(std::pow(static_cast<double>(t), 0.3));
    default: return t;
  }
}

int32_t BlendColor(int32_t c1, int32_t c2, float t) {
  if (t >= 1.0f) return c2;
  if (!(t > 0.0f)) return c1;  // also NaN
  const double s = t;
  auto channel = [s](int a, int b) { return static_cast<int>(roundHalfEven((1.0 - s) * a + b * s)); };
  return composeColor(channel(ColorRed(c1), ColorRed(c2)), channel(ColorGreen(c1), ColorGreen(c2)),
                      channel(ColorBlue(c1), ColorBlue(c2)));
}

namespace {

// Item conversions; each throws when the item does not fit, which the callers turn into no-data.
float valueOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toSingle(e.value);
}
int methodOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toInteger(e.method);
}
int32_t colorOf(const LutEntry& e) {
  if (!e.filled) throw RuntimeError(err::TypeMismatch);
  return toLong(e.color);
}

int32_t blendInterval(int method, int32_t lower, int32_t upper, float t) {
  if (method >= 0 && method <= 4) return BlendColor(lower, upper, ShapeFraction(static_cast<uint8_t>(method), t));
  if (method == kNone) return lower;
  return 0;
}

}  // namespace

int32_t interpolateByWalk(const LutTable& table, const std::vector<float>& spans, int32_t noDataColor,
                          float value) {
  try {
    const std::size_t m = table.size();
    if (m == 0) return noDataColor;
    std::size_t i = 1;
    for (;;) {
      const float stop = valueOf(table[i - 1]);
      if (value >= stop) {
        if (i == m) return value == stop ? colorOf(table[m - 1]) : noDataColor;
        ++i;
        continue;
      }
      if (i == 1) return noDataColor;
      --i;
      break;
    }
    const LutEntry& lower = table[i - 1];
    if (i >= spans.size()) return noDataColor;
    const float t = (value - valueOf(lower)) / spans[i];
    const int method = methodOf(lower);
    if (method == kNone) return colorOf(lower);
    if (method < 0 || method > 4) return 0;
    return BlendColor(colorOf(lower), colorOf(table[i]), ShapeFraction(static_cast<uint8_t>(method), t));
  } catch (...) {
    return noDataColor;
  }
}

LutEvaluator::LutEvaluator(const LutTable& table, std::vector<float> spans, int32_t noDataColor)
    : spans_(std::move(spans)), noDataColor_(noDataColor) {
  stops_.resize(table.size());
  bool allValues = true;
  for (std::size_t k = 0; k < table.size(); ++k) {
    Stop& s = stops_[k];
    try {
      s.value = valueOf(table[k]);
      s.valueOk = true;
    } catch (...) {
      allValues = false;
    }
    try {
      s.method = methodOf(table[k]);
      s.methodOk = true;
    } catch (...) {
    }
    try {
      s.color = colorOf(table[k]);
      s.colorOk = true;
    } catch (...) {
    }
  }
  ascending_ = allValues && spans_.size() == stops_.size() + 1;
  for (std::size_t k = 1; ascending_ && k < stops_.size(); ++k)
    if (!(stops_[k - 1].value <= stops_[k].value)) ascending_ = false;  // NaN is not ascending
}

int32_t LutEvaluator::colorOfInterval(std::size_t i, float value) const {
  const Stop& lower = stops_[i];
  // A method that does not convert is a failure of the evaluation, as is a colour that is read.
  if (!lower.methodOk) return noDataColor_;
  const float t = (value - lower.value) / spans_[i + 1];
  if (lower.method == kNone) return lower.colorOk ? lower.color : noDataColor_;
  if (lower.method < 0 || lower.method > 4) return 0;
  if (!lower.colorOk || !stops_[i + 1].colorOk) return noDataColor_;
  return blendInterval(lower.method, lower.color, stops_[i + 1].color, t);
}

int32_t LutEvaluator::walk(float value) const {
  const std::size_t m = stops_.size();
  if (m == 0) return noDataColor_;
  std::size_t i = 0;
  for (;;) {
    if (!stops_[i].valueOk) return noDataColor_;
    if (value >= stops_[i].value) {
      if (i == m - 1) {
        if (value != stops_[i].value) return noDataColor_;
        return stops_[i].colorOk ? stops_[i].color : noDataColor_;
      }
      ++i;
      continue;
    }
    if (i == 0) return noDataColor_;
    --i;
    break;
  }
  if (i + 1 >= spans_.size()) return noDataColor_;
  return colorOfInterval(i, value);
}

int32_t LutEvaluator::colorAt(float value) const {
  if (!ascending_) return walk(value);
  const std::size_t m = stops_.size();
  if (m == 0) return noDataColor_;
  // First stop above the value; the walk stops at the same place, taking the last of equal stops.
  const auto above = std::upper_bound(stops_.begin(), stops_.end(), value,
                                      [](float v, const Stop& s) { return v < s.value; });
  if (above == stops_.end()) {
    const Stop& last = stops_[m - 1];
    if (value != last.value) return noDataColor_;
    return last.colorOk ? last.color : noDataColor_;
  }
  if (above == stops_.begin()) return noDataColor_;
  return colorOfInterval(static_cast<std::size_t>(above - stops_.begin()) - 1, value);
}

}  // namespace tintora
