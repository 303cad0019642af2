#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lut/lut_table.h"
#include "util/runtime_error.h"

namespace tintora {

// The colour-ramp files Tintora reads and writes besides its own.
enum class RampFormat { Lut, Cpt, Gdal, Qgis, Paraview };

// A range of data values: where relative positions are placed, or what GDAL percentages and QGIS
// offsets are written against.
struct RampRange {
  double min = 0;
  double max = 100;
};

// What a ramp's stop values are: data values, or fractions 0..1 of a range not yet chosen (QGIS
// offsets, GDAL percentages), which whoever uses the ramp places on its data (placedOn).
enum class RampPositions : uint8_t { Absolute, Relative };

// One ramp as read from a file: a LUT table with its no-data colour. Files that keep several ramps
// (QGIS styles, ParaView preset lists) give one Ramp each, in file order.
struct Ramp {
  std::string name;  // the ramp's own name where the file has one
  LutTable table;    // the stop values as `positions` says
  int32_t noDataColor = 0xFFFFFF;
  bool hasNoDataColor = false;  // false when the file said nothing about no-data
  RampPositions positions = RampPositions::Absolute;
};

struct RampReadResult {
  std::vector<Ramp> ramps;
  std::vector<std::string> notes;  // what was read differently from how the file meant it
};

struct RampWriteOptions {
  bool oldCpt = false;   // GMT: the space-separated form older readers (GDAL's among them) take
  bool percent = false;  // GDAL: positions as percentages of the range
  // The range GDAL percentages and QGIS offsets are written against; without it, the ramp's own first
  // and last stop.
  std::optional<RampRange> range;
  // Where a writer says what it wrote differently from the table (sampling made coarser to keep
  // within the stops a LUT holds); null: not said.
  std::vector<std::string>* notes = nullptr;
};

// A file that cannot be read: what() names the line or element that failed and why. A read that
// throws leaves nothing behind: callers keep what they had.
class RampReadError : public DescribedError {
 public:
  using DescribedError::DescribedError;
};

// A table that cannot be written (not ascending, an entry that is not a number, no stops).
class RampWriteError : public DescribedError {
 public:
  using DescribedError::DescribedError;
};

}  // namespace tintora
