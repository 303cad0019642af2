#include "host/builtin_presets.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "host/startup_model.h"
#include "support/build_paths.h"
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
// (the 27 LUTs and their sources); a later run fills in a preset that went missing or empty and keeps
// what the user put there; a folder that had its own myLuts without presets keeps it as it was.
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
  std::ofstream(presets / "magma.lut", std::ios::trunc).close();
  std::ofstream(presets / "turbo.lut", std::ios::binary | std::ios::trunc)
      << bytesOf(kRepositoryPresets / "turbo.lut").substr(0, 100);
  std::ofstream(presets / "Blues.lut", std::ios::binary | std::ios::trunc) << "the user's own";
  MILut().Form_Load();
  for (const char* name : {"viridis.lut", "magma.lut", "turbo.lut"})
    EXPECT_EQ(bytesOf(presets / name), bytesOf(kRepositoryPresets / name)) << name;
  EXPECT_EQ(bytesOf(presets / "Blues.lut"), "the user's own");

  testing::FakeServices own;
  own.write("col.tmp", "0,1\r\n1,1\r\n");
  fs::create_directory(nativePath(own.file("myLuts")));
  MILut().Form_Load();
  EXPECT_TRUE(fs::is_empty(nativePath(own.file("myLuts"))));
}

#ifndef _WIN32

// A write that cannot finish (here a file-size limit, as a nearly full disk gives) leaves no preset
// half-written or empty and nothing else behind, and the next start fills in what is missing.
TEST(BuiltinPresets, APresetIsWrittenWholeOrNotAtAllAndTheNextStartFillsItIn) {
  testing::FakeServices env;
  const fs::path presets = nativePath(env.file("myLuts")) / "presets";
  constexpr rlim_t kLimit = 1024;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Past the limit a write fails instead of ending the process.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const PresetsWritten first = createMyLutsWithPresets(env.folder.folder);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);

  int larger = 0;
  for (const auto& entry : fs::directory_iterator(kRepositoryPresets)) {
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path written = presets / entry.path().filename();
    if (fs::file_size(entry.path()) > kLimit) {
      ++larger;
      EXPECT_FALSE(fs::exists(written));
    } else {
      EXPECT_EQ(bytesOf(written), bytesOf(entry.path()));
    }
  }
  ASSERT_GT(larger, 0);
  EXPECT_EQ(first.failed, larger);
  const auto files = [&] { return std::distance(fs::directory_iterator(presets), fs::directory_iterator()); };
  EXPECT_EQ(files(), first.written) << "a temporary file is left";

  const PresetsWritten second = createMyLutsWithPresets(env.folder.folder);
  EXPECT_FALSE(second.madeMyLuts);
  EXPECT_EQ(second.written, larger);
  for (const auto& entry : fs::directory_iterator(kRepositoryPresets))
    EXPECT_EQ(bytesOf(presets / entry.path().filename()), bytesOf(entry.path())) << entry.path().filename();
}

// A link planted under a preset's name, or in place of the presets folder, is never written through.
TEST(BuiltinPresets, APlantedLinkIsNotFollowed) {
  testing::FakeServices env;
  const fs::path folder = nativePath(env.folder.folder), presets = folder / "myLuts" / "presets";
  fs::create_directories(presets);
  std::ofstream(folder / "elsewhere.txt", std::ios::binary) << "kept";
  std::ofstream(folder / "empty.txt", std::ios::binary).close();
  fs::create_symlink(folder / "elsewhere.txt", presets / "viridis.lut");
  fs::create_symlink(folder / "empty.txt", presets / "magma.lut");
  fs::create_symlink(folder / "nothing.txt", presets / "turbo.lut");
  createMyLutsWithPresets(env.folder.folder);
  EXPECT_EQ(bytesOf(folder / "elsewhere.txt"), "kept");
  EXPECT_EQ(fs::file_size(folder / "empty.txt"), 0u);
  EXPECT_FALSE(fs::exists(folder / "nothing.txt"));
  for (const char* name : {"viridis.lut", "magma.lut", "turbo.lut"}) EXPECT_TRUE(fs::is_symlink(presets / name)) << name;
  EXPECT_EQ(bytesOf(presets / "plasma.lut"), bytesOf(kRepositoryPresets / "plasma.lut"));

  testing::FakeServices linked;
  const fs::path other = nativePath(linked.folder.folder);
  fs::create_directories(other / "myLuts");
  fs::create_directory(other / "target");
  fs::create_directory_symlink(other / "target", other / "myLuts" / "presets");
  createMyLutsWithPresets(linked.folder.folder);
  EXPECT_TRUE(fs::is_empty(other / "target"));
}

#endif

}  // namespace tintora
