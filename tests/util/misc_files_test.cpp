#include "util/misc_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fakes.h"
#include "util/runtime_error.h"

namespace tintora {

using testing::FakeServices;

TEST(MiscFiles, FilesAndFolders) {
  FakeServices env;
  const std::string folder = env.folder.folder;
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_TRUE(DirExists(folder));
  EXPECT_FALSE(DirExists(env.file("missing")));

  EXPECT_TRUE(AppendToTextFile(env.file("a.txt"), "one"));
  EXPECT_TRUE(AppendToTextFile(env.file("a.txt"), "two"));
  EXPECT_EQ(env.read("a.txt"), "one\r\ntwo\r\n");
  EXPECT_TRUE(FileExists(env.file("a.txt")));
  EXPECT_TRUE(FileExists(env.file("?.t*")));
  EXPECT_TRUE(env.messages.shown.empty());

  env.write(".hidden", "x");
  EXPECT_FALSE(FileExists(env.file(".hidden")));

  env.write("b.txt", "x");
  EXPECT_TRUE(KillFile(env.file("*.txt")));
  EXPECT_FALSE(FileExists(env.file("a.txt")));
  EXPECT_FALSE(FileExists(env.file("b.txt")));
  EXPECT_TRUE(KillFile(env.file("nothing.here")));
  EXPECT_TRUE(env.messages.shown.empty());
}

TEST(MiscFiles, LineCounts) {
  FakeServices env;
  const struct { const char* bytes; int lines; } cases[] = {
      {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\nb\n", 2}, {"a\rb\r", 2}, {"\r\n\r\n", 2}, {"a\r\n\nb", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    env.write("f", c.bytes);
    EXPECT_EQ(getFileLineNumber(env.file("f")), c.lines);
  }
  std::string many;
  for (int i = 0; i < 32768; ++i) many += "1,1\r\n";
  env.write("f", many);
  EXPECT_EQ(getFileLineNumber(env.file("f")), -1);
  ASSERT_EQ(env.messages.shown.size(), 1u);  // reported once
  EXPECT_EQ(env.messages.shown[0].text, "Error: 6. Overflow");
  EXPECT_EQ(env.messages.shown[0].title, "getFileLineNumber");
  many.resize(many.size() - 5);
  env.write("f", many);
  EXPECT_EQ(getFileLineNumber(env.file("f")), 32767);
}

TEST(MiscFiles, AppendFailuresAreReported) {
  FakeServices env;
  EXPECT_FALSE(AppendToTextFile(env.file("missing/x.txt"), "line"));
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, "Error: 76. Path not found");
  EXPECT_EQ(env.messages.shown[0].title, "AppendToTextFile");

  env.write("ro.txt", "old\r\n");
  std::filesystem::permissions(env.file("ro.txt"), std::filesystem::perms::owner_read);
  EXPECT_FALSE(AppendToTextFile(env.file("ro.txt"), "new"));
  EXPECT_EQ(env.read("ro.txt"), "old\r\n");
  EXPECT_EQ(env.messages.shown.back().text, "Error: 75. Path/File access error");
}

TEST(MiscFiles, ReplaceKeepsTheOldFileOnFailure) {
  FakeServices env;
  env.write("t.txt", "old");
  replaceFile(env.file("t.txt"), "new");
  EXPECT_EQ(env.read("t.txt"), "new");
  std::filesystem::permissions(env.file("t.txt"), std::filesystem::perms::owner_read);
  EXPECT_THROW(replaceFile(env.file("t.txt"), "newer"), RuntimeError);
  EXPECT_EQ(env.read("t.txt"), "new");
  EXPECT_THROW(replaceFile(env.file("no/t.txt"), "x"), RuntimeError);
  // No temporary file is left behind.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(env.folder.folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(MiscFiles, DriveFromPath) {
  const struct { const char* path; const char* drive; } cases[] = {
      {"D:\\data\\x.lut", "D:"}, {"D:", "D:"}, {"\\\\server\\share\\x", ""}, {"relative\\x", ""}, {"C:x:\\y", "C:x:"},
  };
  for (const auto& c : cases) EXPECT_EQ(DriveFromPath(c.path), c.drive) << c.path;
}

}  // namespace tintora
