#include "host/builtin_presets.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

bool createMyLutsWithPresets(const std::string& programFolder) {
  const std::string myLuts = joinPath(programFolder, "myLuts");
  std::error_code error;
  if (std::filesystem::exists(nativePath(myLuts), error) || error) return false;
  if (!std::filesystem::create_directory(nativePath(myLuts), error)) return false;
  const std::string presets = joinPath(myLuts, "presets");
  if (!std::filesystem::create_directory(nativePath(presets), error)) return true;
  for (const EmbeddedFile& file : builtinPresets()) {
    std::ofstream out(nativePath(joinPath(presets, std::string(file.name))), std::ios::binary);
    out.write(file.bytes.data(), std::streamsize(file.bytes.size()));
  }
  return true;
}

}  // namespace tintora
