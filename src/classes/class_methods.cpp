/*
 * Holds two constant tables, one of the inputs a method can read and one of the methods, and
 * answers lookups from them. A lookup by enum uses the enum's value as the index, so the order of
 * the rows is checked at build time; a lookup by name scans the rows. Each method row carries a
 * bit mask of its inputs and a pointer to the function that finds its bounds, and classify() works
 * from that row. The tables live as long as the program, so the spans and references handed out
 * stay valid.
 */
#include "classes/class_methods.h"

#include <cassert>

#include "classes/method_bounds.h"

namespace tintora {

namespace {

// The option text must start with two dashes, since the recipe code cuts off two characters to get
// its key. Renaming an option changes that key, and parseRecipe() then rejects recipes saved under
// the old one.
constexpr MethodInputInfo kInputs[] = {
    {MethodInput::ClassCount, "--classes", "K", "Classes", "The number of classes (default 5)", false},
    {MethodInput::Width, "--width", "W", "Width", "The width of every class, from the smallest value up", true},
    {MethodInput::Percentiles, "--percentiles", "LIST", "Percentiles",
     "Percentiles between 0 and 100, separated by spaces, commas or semicolons", true},
    {MethodInput::SigmaStep, "--step", "1|0.5", "Step",
     "Each class 1 or 0.5 sigma wide (default 1), sigma the sample standard deviation (n - 1)",
     false},
    {MethodInput::Breaks, "--breaks", "LIST", "Breaks",
     "Breaks typed or pasted: spaces, commas, semicolons or new lines between them", true},
};

constexpr unsigned kClassCount = inputBit(MethodInput::ClassCount);

// The name is what methodFromName() matches and recipeOf() writes, so changing it leaves saved
// recipes naming an unknown method. The input mask decides which parameters go into a recipe and
// whether classify() checks the range of the class count.
constexpr MethodInfo kMethods[] = {
    {ClassMethod::Equal, "equal", "Equal interval", kClassCount, true,
     "K classes of equal width from the smallest value to the largest", equalBounds},
    {ClassMethod::Fixed, "fixed", "Fixed interval", inputBit(MethodInput::Width), false,
     "Classes of one width from the smallest value up", fixedBounds},
    {ClassMethod::Quantile, "quantile", "Quantile", kClassCount, false,
     "K classes of equal objects (R's quantile type 7)", quantileBounds},
    {ClassMethod::Percentiles, "percentiles", "Percentiles", inputBit(MethodInput::Percentiles), false,
     "Bounds at the percentiles listed (type 7)", percentileBounds},
    {ClassMethod::Jenks, "jenks", "Natural breaks (Jenks)", kClassCount, false,
     "The exact Fisher/Jenks optimum: the least squared deviations within K classes", naturalBreakBounds},
    {ClassMethod::Pretty, "pretty", "Pretty breaks", kClassCount, true,
     "About K classes between round bounds, as R's pretty() chooses them", prettyBounds},
    {ClassMethod::StdDev, "stddev", "Standard deviation", inputBit(MethodInput::SigmaStep), true,
     "The mean plus whole or half multiples of the sample sigma (n - 1)", standardDeviationBounds},
    {ClassMethod::HeadTail, "headtail", "Head/tail breaks", 0, false,
     "Split at the mean while the part above it holds at most 40 % of the objects", headTailBounds},
    {ClassMethod::MaxBreaks, "maxbreaks", "Maximum breaks", kClassCount, false,
     "Bounds midway across the K - 1 widest gaps between neighbouring values", maximumBreakBounds},
    {ClassMethod::BoxPlot, "boxplot", "Box plot", 0, false,
     "Low outliers, the four quarters and high outliers (1.5 IQR beyond the quartiles)",
     boxPlotBounds},
    {ClassMethod::Geometric, "geometric", "Geometric interval", kClassCount, false,
     "K classes whose bounds grow by one ratio from the smallest value (above zero)", geometricBounds},
    {ClassMethod::Manual, "manual", "Manual", inputBit(MethodInput::Breaks), false,
     "Classes between the breaks given", manualBounds},
};

// methodInfo() and methodInputInfo() index the tables by the enums.
constexpr bool inEnumOrder() {
  // A row out of place makes this false and stops the build; the lookups by index would otherwise
  // return the wrong row.
  for (std::size_t i = 0; i < std::size(kMethods); ++i)
    if (static_cast<std::size_t>(kMethods[i].method) != i) return false;
  for (std::size_t i = 0; i < std::size(kInputs); ++i)
    if (static_cast<std::size_t>(kInputs[i].input) != i) return false;
  return true;
}
static_assert(inEnumOrder(), "the tables list the methods and inputs in the order of their enums");

}  // namespace

// ClassCount is bit 1, Width 2 and Percentiles 4, so a mask of 4 takes percentiles alone, and the
// mask 0 of headtail and boxplot takes nothing.
bool MethodInfo::takes(MethodInput input) const { return (inputs & inputBit(input)) != 0; }

std::span<const MethodInputInfo> methodInputs() { return kInputs; }

const MethodInputInfo& methodInputInfo(MethodInput input) {
  const auto at = static_cast<std::size_t>(input);
  assert(at < std::size(kInputs) && "not a MethodInput");
  return kInputs[at];
}

std::span<const MethodInfo> classMethods() { return kMethods; }

const MethodInfo& methodInfo(ClassMethod method) {
  const auto at = static_cast<std::size_t>(method);
  // The check is gone in builds with NDEBUG, so the caller must pass a real enumerator.
  assert(at < std::size(kMethods) && "not a ClassMethod");
  return kMethods[at];
}

std::optional<ClassMethod> methodFromName(std::string_view name) {
  // The match is exact, case included: "jenks" is found, "Jenks" is not.
  for (const MethodInfo& m : kMethods)
    if (name == m.name) return m.method;
  return std::nullopt;
}

}  // namespace tintora
