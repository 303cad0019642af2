#include "util/misc_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/fakes.h"
#include "util/native_path.h"
#include "util/runtime_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tintora {

using testing::FakeServices;
namespace fs = std::filesystem;

namespace {
// The names in a folder: a temporary file left behind shows here.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(nativePath(folder))) names.insert(pathText(entry.path().filename()));
  return names;
}
}  // namespace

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

#ifdef _WIN32
  // On Windows a file is hidden by its attribute, whatever its name.
  env.write("secret.dat", "x");
  SetFileAttributesA(env.file("secret.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(FileExists(env.file("secret.dat")));
  EXPECT_FALSE(FileExists(env.file("secret.*")));
#else
  env.write(".hidden", "x");
  EXPECT_FALSE(FileExists(env.file(".hidden")));
#endif
  EXPECT_TRUE(env.messages.shown.empty());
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
  EXPECT_EQ(namesIn(env.folder.folder), std::set<std::string>{"t.txt"});  // no temporary file left
}

// In two steps: the target stays as it was until commit, a replacement set aside leaves nothing, and
// the call on rename comes once the new content has the name.
TEST(MiscFiles, AReplacementTakesTheNameOnlyOnCommit) {
  FakeServices env;
  env.write("t.txt", "old");
  {
    FileReplacement aside(env.file("t.txt"), "never");
    EXPECT_EQ(env.read("t.txt"), "old");
  }
  EXPECT_EQ(namesIn(env.folder.folder), std::set<std::string>{"t.txt"});
  std::string seen;
  FileReplacement(env.file("t.txt"), "new").commit([&] { seen = env.read("t.txt"); });
  EXPECT_EQ(seen, "new");
  EXPECT_EQ(namesIn(env.folder.folder), std::set<std::string>{"t.txt"});
}

// Whatever sits where a temporary file could go is left alone: it is neither opened, nor followed,
// nor renamed over the target, and the export still succeeds.
TEST(MiscFiles, ReplaceLeavesWhatIsPlantedBesideTheTargetAlone) {
  enum class Planted { Folder, File, Link, DanglingLink, Fifo };
  const struct {
    const char* name;
    Planted planted;
  } kinds[] = {
      {"folder", Planted::Folder},
      {"file", Planted::File},
#ifndef _WIN32
      {"link to another file", Planted::Link},
      {"dangling link", Planted::DanglingLink},
      {"FIFO", Planted::Fifo},
#endif
  };
  const std::uint64_t guessed = 0x123456789abcdefULL;
  for (bool atOldName : {true, false}) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + (atOldName ? " at the old fixed name" : " at the first name drawn"));
      FakeServices env;
      env.write("lut.tmp", "old");
      env.write("victim", "precious");
      const std::string target = env.file("lut.tmp");
      const std::string at = atOldName ? target + ".~0.tmp" : temporaryPathFor(target, guessed);
      const fs::path planted = nativePath(at);
      switch (kind.planted) {
        case Planted::Folder: fs::create_directory(planted); break;
        case Planted::File: env.write(planted.filename().string(), "planted"); break;
        case Planted::Link: fs::create_symlink(nativePath(env.file("victim")), planted); break;
        case Planted::DanglingLink: fs::create_symlink(nativePath(env.file("nothing")), planted); break;
        case Planted::Fifo:
#ifndef _WIN32
          ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
#endif
          break;
      }
      const fs::file_type type = fs::symlink_status(planted).type();
#ifndef _WIN32
      // A reader on the FIFO, so that opening it for writing would not hang the test.
      const int reader = kind.planted == Planted::Fifo ? open(at.c_str(), O_RDONLY | O_NONBLOCK) : -1;
#endif
      queueTemporaryDraws({0, guessed});
      replaceFile(target, "new");
#ifndef _WIN32
      if (reader >= 0) close(reader);
#endif
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(nativePath(target))));
      EXPECT_EQ(env.read("lut.tmp"), "new");
      EXPECT_EQ(env.read("victim"), "precious");
      EXPECT_EQ(fs::symlink_status(planted).type(), type);
      if (kind.planted == Planted::File) {
        EXPECT_EQ(env.read(planted.filename().string()), "planted");
      }
      const std::set<std::string> names = {"lut.tmp", "victim", planted.filename().string()};
      EXPECT_EQ(namesIn(env.folder.folder), names);
    }
  }
  queueTemporaryDraws({});
}

#ifndef _WIN32
TEST(MiscFiles, ReplaceKeepsTheModeOfTheFileItReplaces) {
  for (mode_t mode : {0640, 0600, 0604, 0755}) {
    SCOPED_TRACE(mode);
    FakeServices env;
    env.write("t.lut", "old");
    ASSERT_EQ(chmod(env.file("t.lut").c_str(), mode), 0);
    replaceFile(env.file("t.lut"), "new");
    struct stat after {};
    ASSERT_EQ(stat(env.file("t.lut").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(env.read("t.lut"), "new");
  }
  // A new file gets the mode any new file gets.
  FakeServices env;
  const mode_t previous = umask(027);
  replaceFile(env.file("new.lut"), "new");
  umask(previous);
  struct stat created {};
  ASSERT_EQ(stat(env.file("new.lut").c_str(), &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0640u);
}

// A write that fails half way (a file size limit, a full disk) leaves the old file and no temporary
// file, and says why.
TEST(MiscFiles, ReplaceThatCannotWriteEverythingLeavesTheOldFile) {
  const std::string content(64 * 1024, 'x');
  {
    SCOPED_TRACE("file size limit");
    FakeServices env;
    env.write("lut.tmp", "old");
    // In a process of its own, with SIGXFSZ as a shell leaves it, whose default ends the process
    // mid-write: the exit code says what the write did (0: "Disk full", the old file, nothing left).
    EXPECT_EXIT(
        {
          std::signal(SIGXFSZ, SIG_DFL);
          struct rlimit small {};
          getrlimit(RLIMIT_FSIZE, &small);
          small.rlim_cur = 4096;
          setrlimit(RLIMIT_FSIZE, &small);
          int number = 0;
          try {
            replaceFile(env.file("lut.tmp"), content);
          } catch (const RuntimeError& e) {
            number = e.number();
          }
          const bool kept = env.read("lut.tmp") == "old";
          const bool clean = namesIn(env.folder.folder) == std::set<std::string>{"lut.tmp"};
          std::_Exit(number != err::DiskFull ? 1 : !kept ? 2 : !clean ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
  {
    SCOPED_TRACE("full disk");
    FakeServices env;
    const std::string disk = env.file("disk");
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=32k") != 0) {
      std::printf("full disk case skipped: mounting a tmpfs needs root\n");
      return;
    }
    const std::string target = joinPath(disk, "lut.tmp");
    {
      std::ofstream(target) << "old";
      std::ofstream filler(joinPath(disk, "filler"), std::ios::binary);
      const std::string block(1024, 'f');
      for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size()).flush();
    }
    int number = 0;
    try {
      replaceFile(target, content);
    } catch (const RuntimeError& e) {
      number = e.number();
    }
    std::ifstream in(target);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::set<std::string> names = namesIn(disk);
    umount(disk.c_str());
    EXPECT_EQ(number, err::DiskFull);
    EXPECT_EQ(after, "old");
    EXPECT_EQ(names, (std::set<std::string>{"filler", "lut.tmp"}));
  }
}
#endif

// Every helper reaches a folder whose name the local 8-bit code page cannot hold.
TEST(MiscFiles, HelpersReachAFolderOutsideTheCodePage) {
  FakeServices env;
  const std::string folder = env.file(testing::kOddFolderName);
  fs::create_directory(nativePath(folder));
  const std::string file = joinPath(folder, "col.tmp");
  EXPECT_TRUE(DirExists(folder));
  EXPECT_TRUE(AppendToTextFile(file, "1,2"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(joinPath(folder, "c?l.*")));
  replaceFile(file, "3,4\r\n5,6\r\n");
  EXPECT_EQ(readWholeFile(file), "3,4\r\n5,6\r\n");
  EXPECT_NO_THROW(checkWritable(file));
#ifdef _WIN32
  // The file carries the real name, not one the code page made of it.
  EXPECT_TRUE(fs::is_regular_file(nativePath(env.folder.folder) / L"\u03a9-\u0436-\u4e2d-\u0905" / L"col.tmp"));
#endif
  EXPECT_EQ(namesIn(folder), std::set<std::string>{"col.tmp"});
  EXPECT_TRUE(env.messages.shown.empty());
}

TEST(MiscFiles, DriveFromPath) {
  const struct {
    const char* path;
    const char* drive;
  } cases[] = {
      {"D:\\data\\x.lut", "D:"}, {"D:", "D:"}, {"\\\\server\\share\\x", ""}, {"relative\\x", ""}, {"C:x:\\y", "C:x:"},
  };
  for (const auto& c : cases) EXPECT_EQ(DriveFromPath(c.path), c.drive) << c.path;
}

}  // namespace tintora
