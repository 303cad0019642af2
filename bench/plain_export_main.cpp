// The plain export as a program of its own, for timing against the real program's OK step:
// plain_export FOLDER LOW HIGH reads FOLDER/col.tmp and FOLDER/lut.tmp and colours with a plain
// blue-to-red ramp from LOW to HIGH. With --timed it prints the nanoseconds its export took;
// with --synced it writes as ours does (plain_export.h).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "plain_export.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  bool timed = false, synced = false;
  for (int i = 4; i < argc; ++i) {
    timed = timed || std::strcmp(argv[i], "--timed") == 0;
    synced = synced || std::strcmp(argv[i], "--synced") == 0;
  }
  const auto start = std::chrono::steady_clock::now();
  const double low = std::stod(argv[2]), high = std::stod(argv[3]);
  plainExport(
      argv[1],
      [&](double v) {
        const double t = std::fmin(1, std::fmax(0, (v - low) / (high - low)));
        const int red = static_cast<int>(std::lround(255 * t)), blue = 255 - red;
        return static_cast<int32_t>(red * 65536 + blue);
      },
      synced);
  if (timed)
    std::printf(
        "%lld\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()));
  return 0;
}
