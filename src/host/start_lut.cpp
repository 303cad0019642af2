#include "host/start_lut.h"

#include <filesystem>

#include "lut/last_used_lut.h"
#include "lut/lut_file.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

void offerLastUsedLut(const std::string& programFolder) {
  const std::string last = joinPath(joinPath(programFolder, "myLuts"), kLastUsedLutName);
  try {
    if (!FileExists(last)) return;
    replaceFile(joinPath(programFolder, kStartLutName), readWholeFile(last));
  } catch (const std::exception&) {
  }
}

bool takeStartLut(const std::string& programFolder, std::vector<LutEntry>& table, int32_t& noDataColor) {
  const std::string path = joinPath(programFolder, kStartLutName);
  if (!FileExists(path)) return false;
  bool read = false;
  try {
    LutTable parsed;
    int32_t noData = 0;
    parseLut(readWholeFile(path), parsed, noData);
    if (parsed.size() >= 2) {
      table = std::move(parsed);
      noDataColor = noData;
      read = true;
    }
  } catch (const std::exception& e) {
    reportError("LoadLut", e);
  }
  std::error_code ignored;
  std::filesystem::remove(nativePath(path), ignored);
  return read;
}

}  // namespace tintora
