#pragma once

// Where the tests find their files and the programs they start. The paths are written into a
// source the build generates for each test program (tintora_test_paths in tests/CMakeLists.txt),
// not into every test, so that the tests of a clone at another path still come from the compiler
// cache. Each program defines the ones it reads.
namespace tintora::testing {
extern const char* const kTestDataDir;     // tests/data
extern const char* const kMapTestDataDir;  // tests/hostapp/data
extern const char* const kBinDir;          // the build's programs
extern const char* const kPlantedPlugin;   // a plugin that a program must never load
}  // namespace tintora::testing

#define TINTORA_TEST_DATA (::tintora::testing::kTestDataDir)
#define TINTORA_MAP_TEST_DATA (::tintora::testing::kMapTestDataDir)
#define TINTORA_BIN_DIR (::tintora::testing::kBinDir)
#define TINTORA_PLANTED_PLUGIN (::tintora::testing::kPlantedPlugin)
