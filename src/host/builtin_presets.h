#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// A file carried inside the program: its name and its bytes as they stand in the repository.
struct EmbeddedFile {
  std::string_view name;
  std::string_view bytes;
};

// The preset LUTs (data/myLuts/presets: the .lut files and SOURCES.md with their sources and
// licences), built into the program.
const std::vector<EmbeddedFile>& builtinPresets();

// Makes `myLuts` in the program folder with the presets in its folder `presets`, when the program
// folder has no `myLuts` yet; an existing `myLuts` is left as it is. Quiet: a folder that cannot be
// made is reported where it is needed (the browser, saving). True when it made the folder.
bool createMyLutsWithPresets(const std::string& programFolder);

}  // namespace tintora
