// The plain export as a program of its own, for timing against the real program's OK step:
// plain_export FOLDER LOW HIGH reads FOLDER/col.tmp and FOLDER/lut.tmp and colours with a plain
// blue-to-red ramp from LOW to HIGH.
#include <cmath>
#include <string>

#include "plain_export.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const double low = std::stod(argv[2]), high = std::stod(argv[3]);
  plainExport(argv[1], [&](double v) {
    const double t = std::fmin(1, std::fmax(0, (v - low) / (high - low)));
    const int red = static_cast<int>(std::lround(255 * t)), blue = 255 - red;
    return static_cast<int32_t>(red * 65536 + blue);
  });
  return 0;
}
