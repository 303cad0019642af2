#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lut/colour_spaces.h"
#include "lut/lut_table.h"
#include "ramps/linear_ramp.h"
#include "util/runtime_error.h"

namespace tintora {

// Transforms of a whole ramp that every file format can hold: each gives a table of plain stops
// ("Lin", with "None" where a colour holds up to a hard edge), its colours within the sampling
// tolerance (linear_ramp.h) of the exact transform.

// A data value with the number of objects that carry it.
struct WeightedValue {
  double value = 0;
  double count = 0;
};

enum class ScaleKind { Log10, Symlog, Power, Centre, Equalise };

// A value scale: which value of the data range takes which place of the ramp.
struct ValueScale {
  ScaleKind kind = ScaleKind::Log10;
  // Symlog: the linear threshold (above 0); Power: gamma (0.01 to 100); Centre: the value that takes the
  // ramp's middle (inside the range).
  double parameter = 1;
  // Equalise: the values, ascending and distinct, with their counts (the weights of the share).
  std::vector<WeightedValue> data;
};

// Why a transform was refused, with a message for the user.
class TransformError : public DescribedError {
 public:
  enum class Reason { NotPositive, BadParameter, NotMonotone, TooManyStops };
  TransformError(Reason reason, const std::string& what) : DescribedError(what), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// Told the share of the work done (0..1) now and then, for a progress display.
using TransformProgress = std::function<void(double)>;

// No result has more stops than a table may hold.
inline constexpr std::size_t kMaxTransformStops = 32767;

struct TransformResult {
  LutTable table;
  // 1 when the tolerances held; otherwise the factor they were loosened by to stay within
  // kMaxTransformStops.
  double looser = 1;
};

// The scale's place T(v) (0..1) of a value on [low, high], and the value of a place. Throws
// TransformError when the scale does not fit the range (log of a range reaching 0 or below:
// Reason::NotPositive; a threshold, gamma or centre out of bounds, no data, low not below high:
// Reason::BadParameter).
double scalePlace(const ValueScale& scale, double low, double high, double value);
double scaleValue(const ValueScale& scale, double low, double high, double place);

// The ramp read on its own range (first to last stop) placed on [low, high] so that the colour of v
// is the ramp's colour at place T(v); hard edges stay edges. Equalising places it on the data's own
// range instead. Throws TransformError as scalePlace
// does, and RampWriteError for a table that does not convert.
TransformResult scaledTable(const LutTable& table, const ValueScale& scale, double low, double high,
                            const TransformProgress& progress = {});

// The intervals first..last (numbered from 0: interval i runs from stop i to stop i + 1) blended in
// the space, each keeping its shape; "None" intervals and the other intervals stay as they are.
TransformResult blendedTable(const LutTable& table, ColourSpace space, std::size_t first, std::size_t last,
                             const TransformProgress& progress = {});

// The colours kept in their order and placed so that CIE L* runs linearly from the first stop's
// value to the last's. Throws TransformError (Reason::NotMonotone) naming why when the lightness does
// not rise or fall throughout, or the ramp has a hard edge.
TransformResult evenLightnessTable(const LutTable& table, const TransformProgress& progress = {});

// The sub-stops that follow a blend of two colours in the space, its fraction shaped by the method
// code: the fractions strictly between 0 and 1 with their exact colours (channels 0..255). An Msh
// blend is sampled in two halves, closer at their ends, where its neutral middle and its hue turns
// bend it most.
struct SubStop {
  double fraction;
  ExactColour colour;
};
std::vector<SubStop> blendSubStops(ColourSpace space, const UnitRgb& from, const UnitRgb& to, int method = 0,
                                   double looser = 1.0);

// The ramp mirrored on its own range: the last colour at the first stop's value.
LutTable reversedTable(const LutTable& table);

}  // namespace tintora
