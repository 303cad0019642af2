#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classes/class_colours.h"
#include "classes/classification.h"

namespace tintora {

// A classification kept beside a saved .lut (its sidecar, which readers of .lut files never open), so
// that it can be made again on the same or on new data: the method, its parameters, the centre and
// the colours, each as the option tintora-classify takes. One "option=value" line each, after a
// comment line; a flag (astride, reverse) has the value "yes".
struct RecipeEntry {
  std::string option;  // without the leading "--": "method", "classes", "centre", ...
  std::string value;
  bool operator==(const RecipeEntry&) const = default;
};

// The options a recipe may hold: the method, the method table's inputs, and these.
bool isRecipeOption(std::string_view option);

std::string recipeText(const std::vector<RecipeEntry>& entries);
// The entries of a recipe's text; blank lines and lines starting with "#" are skipped. Throws
// DescribedError naming the line for a line without "=", an option a recipe does not hold, or a
// recipe without a method.
std::vector<RecipeEntry> parseRecipe(std::string_view text);
// The entries as command-line arguments: "--option value", or "--option" alone for a flag.
std::vector<std::string> recipeArguments(const std::vector<RecipeEntry>& entries);

// The recipe of a classification: the method, the parameters it reads, the centre (and astride), a
// ColorBrewer scheme's name (a ramp, which has no name here, is left out) and reverse; numbers with
// a point, in the fewest digits that give them back.
std::vector<RecipeEntry> recipeOf(const ClassParameters& parameters, const ColourSource& colours, bool reverse);

// The LUT of the classes a recipe makes of the data, placed as tintora-classify places them (its
// stops on the data's ends), so the same data give the same LUT. Throws DescribedError for a recipe
// the data cannot be classed by (an unknown method, a bad number, colours that are no ColorBrewer
// scheme, an unclassable data set), saying why.
LutTable classesByRecipe(const std::vector<RecipeEntry>& entries, const ClassData& data);

// The sidecar's path for a .lut: the same name with ".classes" for ".lut" ("rates.lut" gives
// "rates.classes"), or ".classes" added to any other name.
std::string recipePathFor(const std::string& lutPath);

}  // namespace tintora
