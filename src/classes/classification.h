#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/class_data.h"

namespace tintora {

// The classification methods. Every method weights each distinct value by its count.
enum class ClassMethod {
  Equal,        // k classes of equal width from the minimum to the maximum
  Fixed,        // classes of a given width from the minimum
  Quantile,     // k classes of equal objects: R's quantile type 7; repeated bounds merge
  Percentiles,  // bounds at a list of percentiles (0 < p < 100), type 7
  Jenks,        // natural breaks: the exact Fisher/Jenks optimum (least within-class squares)
  Pretty,       // R's pretty(range, k)
  StdDev,       // the mean plus whole (or half) multiples of the sample sigma
  HeadTail,     // Jiang's head/tail breaks
  MaxBreaks,    // midpoints of the k - 1 widest gaps between neighbouring values
  BoxPlot,      // hinges at the type-7 quartiles, whiskers 1.5 IQR beyond them
  Geometric,    // min * r^i up to the maximum (positive data only)
  Manual,       // a typed or pasted list of breaks
};
inline constexpr ClassMethod kClassMethods[] = {
    ClassMethod::Equal,  ClassMethod::Fixed,    ClassMethod::Quantile,  ClassMethod::Percentiles,
    ClassMethod::Jenks,  ClassMethod::Pretty,   ClassMethod::StdDev,    ClassMethod::HeadTail,
    ClassMethod::MaxBreaks, ClassMethod::BoxPlot, ClassMethod::Geometric, ClassMethod::Manual};

// The command-line name (equal, fixed, quantile, percentiles, jenks, pretty, stddev, headtail,
// maxbreaks, boxplot, geometric, manual) and the label a window shows ("Natural breaks (Jenks)").
const char* methodName(ClassMethod method);
const char* methodLabel(ClassMethod method);
std::optional<ClassMethod> methodFromName(std::string_view name);
// Whether the method reads ClassParameters::classes (equal, quantile, jenks, pretty, maxbreaks,
// geometric); whether "Centre on" makes its classes symmetric (equal, stddev, pretty) rather than
// only splitting at the centre and centring the colours.
bool methodTakesClassCount(ClassMethod method);
bool methodCentresSymmetric(ClassMethod method);

// The tooltip of standard deviation classes.
inline constexpr const char* kSigmaNote =
    "\xcf\x83 is the sample standard deviation (n \xe2\x88\x92 1), as classInt and mapclassify use";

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

// A typed or pasted list of numbers (breaks or percentiles): numbers separated by blanks, commas,
// semicolons or line ends, a point as decimal separator. What is not a number, repeats and
// (for `low`..`high`, exclusive, where given) what lies outside are dropped, and the rest sorted; the
// notes say what was dropped or reordered.
struct BreakList {
  std::vector<double> values;
  std::vector<std::string> notes;
};
BreakList parseBreakList(std::string_view text, std::optional<double> low = std::nullopt,
                         std::optional<double> high = std::nullopt);

// Fit of any classes to the data. SDAM and SDCM: the squared deviations (weighted) about the mean of
// all objects and about each class's mean; GVF = 1 - SDCM / SDAM. ADAM, ADCM: absolute deviations
// about the median of all objects and of each class (type-7 medians); GADF = 1 - ADCM / ADAM. Data
// of one value fit any classes: GVF and GADF are 1.
struct FitMeasures {
  double sdam = 0, sdcm = 0, gvf = 1;
  double adam = 0, adcm = 0, gadf = 1;
};
FitMeasures fitMeasures(const ClassData& data, const std::vector<ClassInterval>& classes);

// "Suggest": the smallest k from 2 to 15 whose natural breaks reach a GVF of 0.9 (the largest k
// possible when none does; 0 for data of fewer than two distinct values).
int suggestClassCount(const ClassData& data);
inline constexpr const char* kSuggestRule =
    "The smallest number of classes from 2 to 15 whose natural breaks (Jenks) reach a goodness of "
    "variance fit (GVF) of 0.9";

}  // namespace tintora
