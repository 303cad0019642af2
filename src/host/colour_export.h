#pragma once

#include <string>

#include "editor/data_range.h"
#include "host/exchange_table.h"
#include "lut/color_eval.h"

namespace tintora {

// The rewritten lut.tmp for the confirmed LUT: per row of the export table its key, a comma and the
// host colour of its value, both "Fixed", CR LF. A value the values table holds gets the evaluator's
// colour for it as a 32-bit float (-0 and 0 are one value); any other value, a NaN (a text) among
// them, gets 0. `values` must be ascending and distinct, as orderedValues gives them. Throws
// RuntimeError(6) for a value past the float range. Reads nothing and writes nothing.
std::string exportText(const OrderedValues& values, const LutEvaluator& evaluator, const ExportTable& table,
                       char decimalSeparator);

}  // namespace tintora
