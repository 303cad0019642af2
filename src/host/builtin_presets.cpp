#include "host/builtin_presets.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;

// A preset is ours to write where its name is free, or holds a file left empty by a write that
// failed. Anything else there (the user's own file of that name, a link, a folder) stays as it is.
bool presetWanted(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error || status.type() != fs::file_type::regular) return false;
  const auto size = fs::file_size(path, error);
  return !error && size == 0;
}

}  // namespace

PresetsWritten createMyLutsWithPresets(const std::string& programFolder) {
  PresetsWritten result;
  const std::string myLuts = joinPath(programFolder, "myLuts");
  const std::string presets = joinPath(myLuts, "presets");
  std::error_code error;
  if (!fs::exists(nativePath(myLuts), error)) {
    if (error || !fs::create_directory(nativePath(myLuts), error)) return result;
    result.madeMyLuts = true;
    if (!fs::create_directory(nativePath(presets), error)) {
      // An empty myLuts would stop the next start from trying again.
      fs::remove(nativePath(myLuts), error);
      result.madeMyLuts = false;
      return result;
    }
  }
  // Only a presets folder of its own (not a link to somewhere else) is filled in.
  if (fs::symlink_status(nativePath(presets), error).type() != fs::file_type::directory) return result;
  for (const EmbeddedFile& file : builtinPresets()) {
    const std::string path = joinPath(presets, std::string(file.name));
    if (!presetWanted(nativePath(path))) continue;
    try {
      // Whole or not at all: a new file under an unpredictable name, renamed once it is complete.
      replaceFile(path, std::string(file.bytes));
      ++result.written;
    } catch (const std::exception&) {
      // Nothing is left behind; the next start tries again.
      ++result.failed;
    }
  }
  return result;
}

}  // namespace tintora
