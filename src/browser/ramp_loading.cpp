#include "browser/ramp_loading.h"

#include "lut/lut_file.h"
#include "ramps/ramp_files.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

bool isLutFile(const std::string& path) {
  const std::optional<RampFormat> format = rampFormatFromPath(path);
  return !format || *format == RampFormat::Lut;
}

}  // namespace

void loadRowFile(const std::string& path, std::size_t ramp, const std::optional<RampRange>& range, LutTable& table,
                 int32_t& noDataColor, std::string& rampName) {
  if (path.empty() || isLutFile(path)) {
    LoadLut(path, table, noDataColor);
    return;
  }
  try {
    RampReadResult result = readRampFile(path, std::nullopt, range);
    if (ramp >= result.ramps.size())
      throw RampReadError(path + ": the file holds " + std::to_string(result.ramps.size()) + " ramps");
    Ramp& chosen = result.ramps[ramp];
    table = std::move(chosen.table);
    noDataColor = chosen.noDataColor;
    rampName = chosen.name;
  } catch (const RampReadError& error) {
    table.clear();
    reportError("LoadLut", error);
  }
}

std::size_t rowsOfFile(const std::string& path) {
  if (isLutFile(path)) return 1;
  try {
    return std::max<std::size_t>(1, readRampFile(path, std::nullopt, std::nullopt).ramps.size());
  } catch (const RampReadError&) {
    return 1;
  }
}

}  // namespace tintora
