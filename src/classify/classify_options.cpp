/*
 * Builds the command's usage text and turns the texts of its method options into a
 * ClassParameters. Both work from the tables of methods and inputs, so the help and the checks
 * follow the same lists. readMethodParameters looks up the method first, because readInputs needs
 * it to tell which options apply, and then takes the centre and the astride flag. Errors come back
 * as text, with an empty string for success, and notes go straight to the standard error. The
 * parameters are filled in step by step, so after an error they may be half changed and the caller
 * must not use them.
 */
#include "classify/classify_options.h"

#include <cmath>
#include <iostream>
#include <string_view>

#include "classes/break_list.h"
#include "classify/bivariate_run.h"
#include "util/numbers.h"

namespace tintora {

// The usage, with the methods and what each one reads from their table.
std::string classifyUsage() {
  std::string inputs, readings;
  // Text as wide as its column or wider still gets one blank, so a long name never runs into its
  // help: at width 13 a 5-letter name gets 8 blanks and a 15-letter one gets 1.
  const auto padded = [](std::string text, std::size_t width) {
    return text + std::string(text.size() < width ? width - text.size() : 1, ' ');
  };
  // One pass fills both strings: the bracketed options of the synopsis, and the lines of help that
  // follow the methods.
  for (const MethodInputInfo& input : methodInputs()) {
    inputs += std::string(" [") + input.option + " " + input.argument + "]";
    readings += "    " + padded(std::string(input.option) + " " + input.argument, 20) + input.help + "\n";
  }
  std::string text = "usage: tintora-classify DATA... [--pooled | --pinned FILE] [--column NAME] [--counts NAME]\n"
                     "         --method METHOD" + inputs +
                     "\n         [--centre C|mean|median] [--astride] [--colours SCHEME|FILE] [--reverse] [--out FILE]\n"
                     "         [--field NAME] [--recipe FILE]\n"
                     "  DATA is a col.tmp (value,count lines), a CSV/TSV table with a header (--column names the\n"
                     "  values, --counts the objects of each row, one each without it) or a list of numbers,\n"
                     "  one object a line. METHOD, its classes, and the options it reads:\n";
  for (const MethodInfo& m : classMethods()) {
    text += "    " + padded(m.name, 13) + m.help;
    std::string reads;
    for (const MethodInputInfo& input : methodInputs())
      if (m.takes(input.input)) reads += std::string(reads.empty() ? "" : ", ") + input.option;
    text += (reads.empty() ? "" : "; " + reads) + "\n";
  }
  return text + readings +
         "  LIST: numbers separated by commas, semicolons or blanks. --centre makes equal, stddev and\n"
         "  pretty classes symmetric about C (a bound, or with --astride a class middle), splits the\n"
         "  others at it and centres the colours. --colours: a ColorBrewer scheme (YlOrRd, RdBu, ...;\n"
         "  default YlOrRd, RdBu with --centre or stddev) or a ramp file sampled at the class centres.\n"
         "  The values are classed as the 32-bit floats a LUT holds. Prints class, lower and upper (the\n"
         "  method's bounds), stop (where the LUT's stop below the class lies), count, share, colour\n"
         "  (tab-separated), then GVF and GADF. Several files take --pooled (the classes of all of them\n"
         "  together) or --pinned FILE (the classes of FILE): a table per file, after a line \"file NAME\",\n"
         "  counts as the LUT colours that file's objects. --out\n"
         "  writes the classed LUT (.lut .cpt .txt .xml .json), or a layer style on the layer's field\n"
         "  --field NAME (.qml QGIS, .sld OGC SLD 1.0). A .lut gets its recipe beside it (NAME.classes:\n"
         "  the method, its options, the centre and the colours); --recipe FILE takes the options from one,\n"
         "  where it stands among the others. Exit 1: unreadable or unclassable data; 2: usage.\n" +
         tintora::bivariateUsage();
}


const MethodInputInfo* methodInputOption(const std::string& arg) {
  for (const MethodInputInfo& input : methodInputs())
    if (arg == input.option) return &input;
  return nullptr;
}

// The parameters the method reads, from their options; the usage error, or "". An option the method
// does not read is said in a note, not refused, so one command line can try several methods.
namespace {

// Goes through the table of inputs, not the options given, so with several bad options the one
// reported is the first in the table, wherever it stood on the command line.
std::string readInputs(const MethodInfo& method, const std::map<MethodInput, std::optional<std::string>>& texts,
                       ClassParameters& parameters) {
  for (const MethodInputInfo& input : methodInputs()) {
    const auto given = texts.find(input.input);
    const std::string option = input.option;
    // An option left out is an error only when the method both reads it and cannot do without it;
    // otherwise the parameter keeps the value it came in with.
    if (given == texts.end()) {
      if (method.takes(input.input) && input.needed) return "--method " + std::string(method.name) + " needs " + option;
      continue;
    }
    // An entry in the map must hold a text, since it is dereferenced unchecked. main keeps to this
    // by leaving with a usage error when an option has no value.
    const std::string& text = *given->second;
    if (!method.takes(input.input)) {
      std::cerr << "note: " << option << " is not read by --method " << method.name << "\n";
      continue;
    }
    double x = 0;
    // Parsed once for the cases that want a single number; the two list cases ignore the result
    // and read the text themselves.
    const bool number = parseInvariantNumber(std::string_view(text), x);
    switch (input.input) {
      case MethodInput::ClassCount:
        // The range is tested before the cast to int, so a huge number cannot overflow it. 3.5
        // fails the floor test, and 0 fails the lower limit.
        if (!number || x != std::floor(x) || x < 1 || x > kMaxClasses)
          return option + " takes a whole number from 1 to " + std::to_string(kMaxClasses);
        parameters.classes = static_cast<int>(x);
        break;
      case MethodInput::Width:
        if (!number || !(x > 0)) return option + " takes a number above zero";
        parameters.width = x;
        break;
      case MethodInput::MinCount:
        if (!number || !(x >= 0) || !std::isfinite(x)) return option + " takes a number of objects from 0 up";
        parameters.minCount = x;
        break;
      case MethodInput::SigmaStep:
        // Comparing doubles exactly works here because 1 and 0.5 both have exact binary forms.
        if (!number || (x != 1 && x != 0.5)) return option + " takes 1 or 0.5";
        parameters.sigmaStep = x;
        break;
      case MethodInput::Percentiles:
      // Both options share the list syntax and differ only in the field that receives the values.
      // What the parser remarks on is passed on as notes and does not stop the run.
      case MethodInput::Breaks: {
        const BreakList list = parseBreakList(text);
        for (const std::string& note : list.notes) std::cerr << "note: " << option << ": " << note << "\n";
        (input.input == MethodInput::Breaks ? parameters.breaks : parameters.percentiles) = list.values;
        break;
      }
    }
  }
  return "";
}

}  // namespace

std::string readMethodParameters(const std::string& method,
                                 const std::map<MethodInput, std::optional<std::string>>& inputTexts,
                                 const std::optional<std::string>& centre, bool astride, ClassParameters& parameters) {
  const auto chosen = methodFromName(method);
  if (!chosen) return "unknown method " + method;
  parameters.method = *chosen;
  if (std::string why = readInputs(methodInfo(*chosen), inputTexts, parameters); !why.empty()) return why;
  if (centre) {
    // For mean and median c stays 0 and only marks that a centre is wanted; classifyFiles puts the
    // data's own value in its place before classing.
    double c = 0;
    // mean and median are the data's: read once the data are.
    if (*centre != "mean" && *centre != "median" && !parseInvariantNumber(std::string_view(*centre), c))
      return std::string("--centre takes ") + kCentreNames;
    parameters.centre = c;
  }
  if (astride && !centre) return "--astride needs --centre";
  parameters.astride = astride;
  return "";
}

}  // namespace tintora
