/*
 * Picks the reader by the path's format and starts from one empty ramp, so a failed read still
 * returns a ramp.
 */
#include "browser/ramp_loading.h"

#include "lut/lut_file.h"
#include "ramps/ramp_files.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

bool isLutFile(const std::string& path) {
  const std::optional<RampFormat> format = rampFormatFromPath(path);
  // A path whose format is not recognised goes to LoadLut too.
  return !format || *format == RampFormat::Lut;
}

}  // namespace

std::vector<Ramp> readRowRamps(const std::string& path) {
  std::vector<Ramp> ramps(1);
  ramps[0].noDataColor = 0;  // what a row shows before any file gave one
  if (path.empty() || isLutFile(path)) {
    LoadLut(path, ramps[0].table, ramps[0].noDataColor);
    ramps[0].hasNoDataColor = true;
    return ramps;
  }
  try {
    RampReadResult result = readRampFile(path, std::nullopt);
    // An empty result leaves the starting ramp in place, so the list never becomes empty.
    if (!result.ramps.empty()) ramps = std::move(result.ramps);
  } catch (const RampReadError& error) {
    reportError("LoadLut", error);
  }
  return ramps;
}

}  // namespace tintora
