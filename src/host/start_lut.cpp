#include "host/start_lut.h"

#include <filesystem>

#include "lut/last_used_lut.h"
#include "lut/lut_file.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
// A .lut of the most stops a table holds, each in the widest numbers, is a few megabytes; a file far
// larger is no LUT and is not read into memory.
constexpr std::uintmax_t kLargestStartLut = 16u << 20;
}  // namespace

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
    std::error_code sizeError;
    if (std::filesystem::file_size(nativePath(path), sizeError) > kLargestStartLut && !sizeError)
      throw DescribedError(path + " is too large to be a LUT");
    parseLut(readWholeFile(path), parsed, noData);
    if (parsed.size() >= 2) {
      table = std::move(parsed);
      noDataColor = noData;
      read = true;
    }
  } catch (const std::exception& e) {
    reportError("LoadLut", e);
  }
  discardStartLut(programFolder);
  return read;
}

void discardStartLut(const std::string& programFolder) {
  const std::string path = joinPath(programFolder, kStartLutName);
  if (!FileExists(path)) return;  // none, or no file of its own (a folder stays)
  std::error_code ignored;
  std::filesystem::remove(nativePath(path), ignored);  // a link goes as the link
}

}  // namespace tintora
