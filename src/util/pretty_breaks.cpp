#include "util/pretty_breaks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tintora {

namespace {

// 10 to the power e, correctly rounded. R takes it from the C library's pow, which glibc rounds
// correctly; other libraries' pow (mingw's among them) can be an ulp off, and every break with it.
// Up to 1e22 the powers are exact doubles, so one division rounds the negative ones correctly.
double powerOfTen(int e) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (e >= 0 && e <= 22) return kExact[e];
  if (e < 0 && e >= -22) return 1.0 / kExact[-e];
  return std::pow(10.0, e);
}

constexpr double kHighBias = 1.5;
constexpr double kFiveBias = 0.5 + 1.5 * kHighBias;
constexpr double kShrink = 0.75;
constexpr double kRoundingEps = 1e-10;
constexpr double kMinCell = 0x1p-20 * DBL_MIN;  // f.min * DBL_MIN: no subnormal step

struct Pretty {
  double low, high;  // the bounds the sequence runs between
  int divisions;
  double unit;
};

// R_pretty with bounds returned, as R 4.2's pretty.default calls it.
Pretty rPretty(double lo, double up, int ndiv) {
  const int minN = ndiv / 3;
  const double dx = up - lo;
  double cell;
  bool small;
  if (dx == 0 && up == 0) {
    cell = 1;
    small = true;
  } else {
    cell = std::max(std::fabs(lo), std::fabs(up));
    // An upper bound of cell / unit, times 3 as several roundings follow.
    double bound = 1 + ((kFiveBias >= 1.5 * kHighBias + 0.5) ? 1 / (1 + kHighBias) : 1.5 / (1 + kFiveBias));
    bound *= std::max(1, ndiv) * DBL_EPSILON;
    small = dx < cell * bound * 3;
  }
  if (small) {
    if (cell > 10) cell = 9 + cell / 10;
    cell *= kShrink;
    if (minN > 1) cell /= minN;
  } else {
    cell = dx;
    if (ndiv > 1) cell /= ndiv;
  }
  if (cell < kMinCell)
    cell = kMinCell;
  else if (cell > DBL_MAX / 1.25)
    cell = DBL_MAX / 1.25;
  const double base = powerOfTen(static_cast<int>(std::floor(std::log10(cell))));
  double unit = base, next;
  if ((next = 2 * base) - cell < kHighBias * (cell - unit)) {
    unit = next;
    if ((next = 5 * base) - cell < kFiveBias * (cell - unit)) {
      unit = next;
      if ((next = 10 * base) - cell < kHighBias * (cell - unit)) unit = next;
    }
  }
  double ns = std::floor(lo / unit + kRoundingEps);
  double nu = std::ceil(up / unit - kRoundingEps);
  while (ns * unit > lo + kRoundingEps * unit) ns--;
  while (nu * unit < up - kRoundingEps * unit) nu++;
  int k = static_cast<int>(0.5 + nu - ns);
  int divisions;
  if (k < minN) {
    k = minN - k;
    if (ns >= 0.) {
      nu += k / 2;
      ns -= k / 2 + k % 2;
    } else {
      ns -= k / 2;
      nu += k / 2 + k % 2;
    }
    divisions = minN;
  } else {
    divisions = k;
  }
  Pretty result{lo, up, divisions, unit};
  if (ns * unit < result.low) result.low = ns * unit;
  if (nu * unit > result.high) result.high = nu * unit;
  return result;
}

}  // namespace

double prettyUnit(double low, double high, int n) { return rPretty(low, high, n).unit; }

std::vector<double> prettyBreaks(double low, double high, int n) {
  const Pretty z = rPretty(low, high, n);
  // seq.int(l, u, length.out = n + 1) as R 4.2 forms it: both ends exact, the inner values stepped
  // from the lower end.
  const int count = z.divisions + 1;
  std::vector<double> s(static_cast<std::size_t>(count));
  s.front() = z.low;
  if (count > 1) s.back() = z.high;
  if (count > 2) {
    const double by = (z.high - z.low) / (count - 1);
    for (int i = 1; i < count - 1; ++i) s[static_cast<std::size_t>(i)] = z.low + i * by;
  }
  if (z.divisions) {
    // Rounding in the sequence leaves tiny values where zero is meant.
    // As R forms it: diff(range(l, u) / n).
    const double delta = z.high / z.divisions - z.low / z.divisions;
    for (double& x : s)
      if (std::fabs(x) < 1e-14 * delta) x = 0;
  }
  return s;
}

}  // namespace tintora
