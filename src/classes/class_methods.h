#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tintora {

// The classification methods. Every method weights each distinct value by its count; what each one
// does, reads and is called is its entry in classMethods().
enum class ClassMethod {
  Equal,
  Fixed,
  Quantile,
  Percentiles,
  Jenks,
  Pretty,
  StdDev,
  HeadTail,
  MaxBreaks,
  BoxPlot,
  Geometric,
  Manual,
};

// The parameters a method may read besides the data and the centre (which every method takes).
enum class MethodInput {
  ClassCount,   // ClassParameters::classes, 1..kMaxClasses
  Width,        // ClassParameters::width, above zero
  Percentiles,  // ClassParameters::percentiles, a list
  SigmaStep,    // ClassParameters::sigmaStep, 1 or 0.5
  Breaks,       // ClassParameters::breaks, a list
};

struct MethodInputInfo {
  MethodInput input;
  const char* option;    // the command line's option, "--classes"
  const char* argument;  // what the option takes, "K"
  const char* label;     // the window's label, "Classes"
  const char* help;      // one line for a tooltip and the command line's help
  // The command line has no default for it: a method that reads it needs the option.
  bool needed;
};
std::span<const MethodInputInfo> methodInputs();
const MethodInputInfo& methodInputInfo(MethodInput input);

// One classification under way (see method_bounds.h): a method's bounds function reads the data and
// the parameters from it and puts the bounds there, or sets the error and returns false.
struct MethodRun;

struct MethodInfo {
  ClassMethod method;
  const char* name;   // on the command line: equal, fixed, quantile, ...
  const char* label;  // in a window: "Natural breaks (Jenks)"
  unsigned inputs;    // the MethodInput bits of what the method reads (inputBit)
  // "Centre on" makes the classes symmetric about the centre; other methods only split at it.
  bool centresSymmetric;
  const char* help;  // one line: what the classes are
  bool (*bounds)(MethodRun&);

  bool takes(MethodInput input) const;
};

constexpr unsigned inputBit(MethodInput input) { return 1u << static_cast<unsigned>(input); }

// Every method, in the order a window lists them.
std::span<const MethodInfo> classMethods();
const MethodInfo& methodInfo(ClassMethod method);
inline const char* methodName(ClassMethod method) { return methodInfo(method).name; }
inline const char* methodLabel(ClassMethod method) { return methodInfo(method).label; }
std::optional<ClassMethod> methodFromName(std::string_view name);
inline bool methodTakes(ClassMethod method, MethodInput input) { return methodInfo(method).takes(input); }

}  // namespace tintora
