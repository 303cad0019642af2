#pragma once

#include <vector>

namespace tintora {

// R's pretty(c(low, high), n): about n + 1 equally spaced round values (1, 2 or 5 times a power of
// ten apart) covering low..high, with R's defaults min.n = n %/% 3, shrink.sml = 0.75,
// high.u.bias = 1.5, u5.bias = 0.5 + 1.5 * high.u.bias, f.min = 2^-20, eps.correct = 0.
// low <= high, both finite; n >= 0.
std::vector<double> prettyBreaks(double low, double high, int n);

// The step the same call chooses (R_pretty's unit).
double prettyUnit(double low, double high, int n);

}  // namespace tintora
