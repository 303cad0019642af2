#include "host/builtin_presets.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;

// A preset is ours to write where its name is free, or holds a copy that a failed write left empty
// or cut short (the first bytes of the preset and no more). Anything else there (the user's own file
// of that name, a link, a folder) stays as it is.
bool presetWanted(const std::string& path, std::string_view bytes) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(nativePath(path), error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error || status.type() != fs::file_type::regular) return false;
  const auto size = fs::file_size(nativePath(path), error);
  if (error || size >= bytes.size()) return false;
  if (size == 0) return true;
  try {
    return bytes.substr(0, size) == readWholeFile(path);
  } catch (const std::exception&) {
    return false;
  }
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
    if (!presetWanted(path, file.bytes)) continue;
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
