#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "classes/class_data.h"
#include "classes/natural_breaks.h"
#include "classes/class_methods.h"

namespace tintora {

// More classes than this are refused with a message (a LUT of classes is for reading a map).
inline constexpr int kMaxClasses = 256;

struct ClassParameters {
  ClassMethod method = ClassMethod::Quantile;
  int classes = 5;                  // k, for the methods that take it (1..kMaxClasses)
  double width = 1;                 // Fixed: the class width (> 0)
  std::vector<double> percentiles;  // Percentiles: 0 < p < 100 (0 and 100, the ends, are implied)
  double sigmaStep = 1;             // StdDev: 1 or 0.5 sigma a class
  double hinge = 1.5;               // BoxPlot: whiskers at hinge * IQR beyond the quartiles
  double headLimit = 0.4;           // HeadTail: recurse while the head holds at most this share
  std::vector<double> breaks;       // Manual: the inner breaks, as parseBreakList reads them
  // "Centre on": equal, stddev and pretty classes are made symmetric about it (the wider side takes
  // the narrower side's step); other methods get it as a bound. The colours are centred on it in
  // every method. With `astride` the centre is the middle of a class instead of a bound.
  std::optional<double> centre;
  bool astride = false;
  // Natural breaks read from this table where it holds k (it must be the table of the same data);
  // otherwise they are worked out for the call.
  const NaturalBreaksTable* naturalBreaks = nullptr;
};

// One class. A value v belongs to class i when lower < v <= upper, the first class taking its lower
// bound too (mapclassify's rule); where the stops go decides the LUT, see class_stops.h.
struct ClassInterval {
  double lower = 0, upper = 0;  // the method's bounds
  double count = 0;             // objects
  double share = 0;             // count / all objects (0..1)
  // The smallest and largest value in the class; NaN when the class is empty.
  double min = std::numeric_limits<double>::quiet_NaN();
  double max = std::numeric_limits<double>::quiet_NaN();
  // The class's values are ClassData indices [first, end); first == end when empty.
  std::size_t first = 0, end = 0;
  bool empty() const { return first == end; }
};

struct Classification {
  ClassParameters parameters;
  // k + 1 ascending bounds for k classes (empty when the classification failed).
  std::vector<double> bounds;
  std::vector<ClassInterval> classes;
  // Fewer classes than asked for (k above the distinct values, quantile bounds that repeat, ...);
  // the notes say why.
  bool fewerClasses = false;
  // What a window or the command line shows beside the classes: fewer classes, dropped breaks, ...
  std::vector<std::string> notes;
  // Non-empty when nothing can be classed (no data, geometric classes of non-positive data, a
  // parameter out of range): the message names the problem and nothing is to be applied.
  std::string error;
  // Colour slots for centred colours: class i takes slot colourSlot[i] of colourSlots, so classes at
  // the same distance from the centre take mirrored colours of a diverging set. Without a centre,
  // slot i of k.
  std::vector<int> colourSlot;
  int colourSlots = 0;

  bool ok() const { return error.empty(); }
  int classCount() const { return static_cast<int>(classes.size()); }
};

// The centre "Centre on" offers first: 0 where the data span it (lie on both sides of it), else none.
std::optional<double> defaultCentre(const ClassData& data);

// Classes the data by the parameters. Never throws for bad input: see Classification::error.
Classification classify(const ClassData& data, const ClassParameters& parameters);

// The classes for bounds already chosen (k + 1 ascending): counts, shares, minima and maxima by the
// rule of ClassInterval. Used by classify; bounds must not be empty.
std::vector<ClassInterval> classesForBounds(const ClassData& data, const std::vector<double>& bounds);

}  // namespace tintora
