/*
 * Turns a classification's settings into short option=value text and back, and makes the classes
 * again from it. recipeOf() collects the entries and recipeText() writes them; parseRecipe() reads
 * them back, and recipeArguments() or classesByRecipe() put them to use. Parsing checks the option
 * names but not their values, so a bad value surfaces when classesByRecipe() interprets it. The
 * options allowed are the method table's inputs plus two short lists kept here.
 */
#include "classes/class_recipe.h"


#include "classes/break_list.h"
#include "classes/class_methods.h"
#include "classes/class_stops.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {
// recipeArguments() writes these without a value. An option added here or to kOthers needs its own
// branch in classesByRecipe() too.
constexpr std::string_view kFlags[] = {"astride", "reverse"};
constexpr std::string_view kOthers[] = {"method", "centre", "colours"};
// It must start with "#", or parseRecipe() would take it for an entry and throw.
constexpr std::string_view kHeader = "# Tintora classes: tintora-classify DATA --recipe FILE makes them again";

bool isFlag(std::string_view option) {
  for (std::string_view flag : kFlags)
    if (option == flag) return true;
  return false;
}

// The result is a view into the caller's text, valid only while that text lives. Dropping a
// closing carriage return lets files with CRLF line ends parse.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}
}  // namespace

bool isRecipeOption(std::string_view option) {
  if (isFlag(option)) return true;
  for (std::string_view other : kOthers)
    if (option == other) return true;
  // The table's options carry their dashes and recipe keys do not, so "--classes" is compared as
  // "classes".
  for (const MethodInputInfo& input : methodInputs())
    if (std::string_view(input.option).substr(2) == option) return true;
  return false;
}

std::string recipeText(const std::vector<RecipeEntry>& entries) {
  std::string text = std::string(kHeader) + "\n";
  // Values go in unescaped, so they must hold no line break: parseRecipe() would end the entry
  // there.
  for (const RecipeEntry& entry : entries) text += entry.option + "=" + entry.value + "\n";
  return text;
}

std::vector<RecipeEntry> parseRecipe(std::string_view text) {
  std::vector<RecipeEntry> entries;
  bool method = false;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    // Without a final newline end is npos and substr() takes the rest, so the last line is read as
    // well. The line number also counts skipped lines, so an error names the line's place in the
    // whole text.
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      throw DescribedError("line " + std::to_string(number) + ": not option=value: " + std::string(line));
    const std::string option(trimmed(line.substr(0, equals)));
    if (!isRecipeOption(option))
      throw DescribedError("line " + std::to_string(number) + ": a recipe holds no option \"" + option + "\"");
    method = method || option == "method";
    // Only the first "=" splits, so a value may hold others. Repeated options are all kept, and in
    // classesByRecipe() the last one wins.
    entries.push_back({option, std::string(trimmed(line.substr(equals + 1)))});
  }
  if (!method) throw DescribedError("the recipe names no method");
  return entries;
}

std::vector<std::string> recipeArguments(const std::vector<RecipeEntry>& entries) {
  std::vector<std::string> arguments;
  for (const RecipeEntry& entry : entries) {
    if (isFlag(entry.option)) {
      // A flag with a value other than "yes" is dropped, which agrees with how classesByRecipe()
      // reads it.
      if (entry.value == "yes") arguments.push_back("--" + entry.option);
      continue;
    }
    arguments.push_back("--" + entry.option);
    arguments.push_back(entry.value);
  }
  return arguments;
}

namespace {
std::string listText(const std::vector<double>& values) {
  std::string text;
  for (double x : values) text += (text.empty() ? "" : " ") + roundTripText(x);
  return text;
}
}  // namespace

std::vector<RecipeEntry> recipeOf(const ClassParameters& parameters, const ColourSource& colours, bool reverse) {
  std::vector<RecipeEntry> entries{{"method", methodName(parameters.method)}};
  const MethodInfo& method = methodInfo(parameters.method);
  for (const MethodInputInfo& input : methodInputs()) {
    // Inputs the method does not read are left out, even where the parameters hold values for
    // them.
    if (!method.takes(input.input)) continue;
    if (input.input == MethodInput::MinCount && !(parameters.minCount > 0)) continue;  // none: as if not given
    std::string value;
    switch (input.input) {
      case MethodInput::ClassCount: value = std::to_string(parameters.classes); break;
      case MethodInput::Width: value = roundTripText(parameters.width); break;
      case MethodInput::SigmaStep: value = roundTripText(parameters.sigmaStep); break;
      case MethodInput::Percentiles: value = listText(parameters.percentiles); break;
      case MethodInput::Breaks: value = listText(parameters.breaks); break;
      case MethodInput::MinCount: value = roundTripText(parameters.minCount); break;
    }
    entries.push_back({std::string(input.option).substr(2), value});
  }
  if (parameters.centre) entries.push_back({"centre", roundTripText(*parameters.centre)});
  // Astride is written only beside a centre, the same condition classesByRecipe() applies when it
  // reads the entry.
  if (parameters.centre && parameters.astride) entries.push_back({"astride", "yes"});
  if (colours.kind == ColourSource::Kind::Brewer) entries.push_back({"colours", colours.scheme});
  if (reverse) entries.push_back({"reverse", "yes"});
  return entries;
}

LutTable classesByRecipe(const std::vector<RecipeEntry>& entries, const ClassData& values) {
  // The values as the LUT holds them, as tintora-classify classes them.
  const ClassData singles = asSingles(values);
  const ClassData& data = singles;
  ClassParameters parameters;
  ColourSource source;
  bool reverse = false, astride = false;
  std::optional<std::string> scheme;
  auto number = [](const RecipeEntry& entry) {
    double x = 0;
    if (!parseInvariantNumber(std::string_view(entry.value), x))
      throw DescribedError(entry.option + " is not a number: " + entry.value);
    return x;
  };
  // The entries may come in any order: the loop collects them, and what depends on several of them
  // is settled after it.
  for (const RecipeEntry& entry : entries) {
    if (entry.option == "method") {
      const auto method = methodFromName(entry.value);
      if (!method) throw DescribedError("unknown method " + entry.value);
      parameters.method = *method;
    } else if (entry.option == "centre") {
      // mean and median are the data's, as tintora-classify reads them.
      const std::optional<double> named = namedCentre(singles, entry.value);
      // Names are tried first, so text that namedCentre() gives no value for must be a number.
      parameters.centre = named ? *named : number(entry);
    } else if (entry.option == "astride") {
      astride = entry.value == "yes";
    } else if (entry.option == "reverse") {
      reverse = entry.value == "yes";
    } else if (entry.option == "colours") {
      scheme = entry.value;
    } else {
      for (const MethodInputInfo& input : methodInputs()) {
        if (std::string_view(input.option).substr(2) != entry.option) continue;
        switch (input.input) {
          case MethodInput::ClassCount: parameters.classes = static_cast<int>(number(entry)); break;
          case MethodInput::Width: parameters.width = number(entry); break;
          case MethodInput::SigmaStep: parameters.sigmaStep = number(entry); break;
          case MethodInput::Percentiles: parameters.percentiles = parseBreakList(entry.value).values; break;
          case MethodInput::Breaks: parameters.breaks = parseBreakList(entry.value).values; break;
          case MethodInput::MinCount: parameters.minCount = number(entry); break;
        }
      }
    }
  }
  // The centre may follow astride in the recipe, so the two can be joined only once all entries
  // are read.
  parameters.astride = astride && parameters.centre;
  const bool diverging = parameters.centre || parameters.method == ClassMethod::StdDev;
  // recipeOf() writes no colours for a ramp, so such a recipe gets a default here: RdBu with a
  // centre or for stddev, YlOrRd otherwise.
  source.scheme = scheme.value_or(diverging ? "RdBu" : "YlOrRd");
  if (!findBrewerScheme(source.scheme)) throw DescribedError("the colours " + source.scheme + " are no ColorBrewer scheme");
  const Classification result = classify(data, parameters);
  // classify() reports failure in its result instead of throwing, so this check has to come before
  // colours and stops are made from it.
  if (!result.ok()) throw DescribedError(result.error);
  const ClassColours painted = classColours(result, source, reverse);
  const float first = static_cast<float>(data.min()), last = static_cast<float>(data.max());
  return classStopTable(classStopValues(result, data, first, last), painted.colours);
}

std::string recipePathFor(const std::string& lutPath) {
  // A name under four characters cannot end in .lut and just gets the suffix.
  const std::size_t dot = lutPath.size() >= 4 ? lutPath.size() - 4 : std::string::npos;
  if (dot != std::string::npos) {
    std::string end = lutPath.substr(dot);
    // Only A to Z are lowered, and only in the copy used for the comparison: "Rates.LUT" gives
    // "Rates.classes".
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (end == ".lut") return lutPath.substr(0, dot) + ".classes";
  }
  return lutPath + ".classes";
}

}  // namespace tintora
