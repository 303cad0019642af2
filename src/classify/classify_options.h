#pragma once

#include <map>
#include <optional>
#include <string>

#include "classes/class_methods.h"
#include "classes/classification.h"

namespace tintora {

// tintora-classify's usage, with the methods and what each one reads from their table.
std::string classifyUsage();
// The input a method option names (--classes, --width, ...), or null.
const MethodInputInfo* methodInputOption(const std::string& arg);
// The method named and all its parameters from their options' texts; the usage error, or "". An
// option the method does not read is said in a note on the standard error, not refused.
std::string readMethodParameters(const std::string& method,
                                 const std::map<MethodInput, std::optional<std::string>>& inputTexts,
                                 const std::optional<std::string>& centre, bool astride, ClassParameters& parameters);

}  // namespace tintora
