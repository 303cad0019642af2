#include "host/builtin_presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/startup_model.h"
#include "support/fakes.h"
#include "util/native_path.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;

const fs::path kRepositoryPresets = fs::path(TINTORA_TEST_DATA) / ".." / ".." / "data" / "myLuts" / "presets";

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// One run in a fresh program folder: myLuts/presets holds the repository's presets byte for byte
// (the 27 LUTs and their sources); a second run, and a folder that had its own myLuts, keep theirs.
TEST(BuiltinPresets, TheFirstRunWritesThePresetsIntoANewMyLuts) {
  testing::FakeServices env;
  env.write("col.tmp", "0,1\r\n1,1\r\n");
  MILut().Form_Load();
  const fs::path presets = nativePath(env.file("myLuts")) / "presets";
  int luts = 0, files = 0;
  for (const auto& entry : fs::directory_iterator(kRepositoryPresets)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    luts += entry.path().extension() == ".lut" ? 1 : 0;
    EXPECT_EQ(bytesOf(presets / entry.path().filename()), bytesOf(entry.path()));
  }
  EXPECT_EQ(luts, 27);
  EXPECT_EQ(std::distance(fs::directory_iterator(presets), fs::directory_iterator()), files);

  fs::remove(presets / "viridis.lut");
  MILut().Form_Load();
  EXPECT_FALSE(fs::exists(presets / "viridis.lut")) << "an existing myLuts is left as it is";

  testing::FakeServices own;
  own.write("col.tmp", "0,1\r\n1,1\r\n");
  fs::create_directory(nativePath(own.file("myLuts")));
  MILut().Form_Load();
  EXPECT_TRUE(fs::is_empty(nativePath(own.file("myLuts"))));
}

}  // namespace tintora
