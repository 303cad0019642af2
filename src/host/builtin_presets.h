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

struct PresetsWritten {
  bool madeMyLuts = false;
  int written = 0, failed = 0;
};

// Makes `myLuts` in the program folder with the presets in its folder `presets` when the program
// folder has no `myLuts` yet, and fills in any preset missing from an existing `myLuts/presets` or
// left there empty or cut short by an earlier failed write. Each file is written whole, as a `.lut`
// is saved, or not at all, so a full disk leaves no broken preset and the next start tries again; a
// file of the user's with other content, a link or a folder under a preset's name is left as it is,
// and so is a `myLuts` without `presets`. Quiet: a folder that cannot be made is reported where it is
// needed (the browser, saving).
PresetsWritten createMyLutsWithPresets(const std::string& programFolder);

}  // namespace tintora
