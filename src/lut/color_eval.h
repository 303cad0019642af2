#pragma once

#include <cstdint>
#include <vector>

#include "lut/lut_table.h"

namespace tintora {

// Channels of a COLORREF (0x00BBGGRR), each 0..255 for a valid colour.
int16_t ColorRed(int32_t color);
int16_t ColorGreen(int32_t color);
int16_t ColorBlue(int32_t color);
// r + 256 g + 65536 b, the high byte 0.
int32_t composeColor(int red, int green, int blue);
// The host's encoding: red x 65536 + green x 256 + blue.
int32_t toHostColor(int32_t color);

// The shaped fraction for codes 0..4 ("Lin" t, "Log" t^2, "Exp" sqrt t, "Log+" t^4, "Exp+" t^0.3),
// rounded to a 32-bit float. Other codes return t unchanged.
float ShapeFraction(uint8_t code, float t);

// c2 itself when t >= 1, c1 itself when t <= 0 or NaN, else each channel (1 - t) X1 + t X2 rounded
// halves to even.
int32_t BlendColor(int32_t c1, int32_t c2, float t);

// The colour of a value against a table, its spans and the no-data colour, by the linear walk from
// the first entry. Any failure (an entry that does not convert, a missing span) gives the no-data
// colour.
int32_t interpolateByWalk(const LutTable& table, const std::vector<float>& spans, int32_t noDataColor,
                          float value);

// One evaluator for every consumer. It converts the table once; an ascending table is searched by
// binary search, with exactly the colours of the walk; any other table is walked.
class LutEvaluator {
 public:
  LutEvaluator() = default;
  LutEvaluator(const LutTable& table, std::vector<float> spans, int32_t noDataColor);

  int32_t colorAt(float value) const;
  int32_t noDataColor() const { return noDataColor_; }
  bool searchesByBisection() const { return ascending_; }

 private:
  struct Stop {
    float value = 0;
    int method = 0;
    int32_t color = 0;
    bool methodOk = false;
    bool valueOk = false;
    bool colorOk = false;
  };
  int32_t colorOfInterval(std::size_t i, float value) const;  // i numbered from 0
  int32_t walk(float value) const;

  std::vector<Stop> stops_;
  std::vector<float> spans_;
  int32_t noDataColor_ = 0;
  bool ascending_ = false;
};

}  // namespace tintora
